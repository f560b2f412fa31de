# Reads a DXF file with ezdxf's recover reader, the one meant for files of
# other programs, and prints what it met and what the model space holds:
#   recover errors N fixes N          (then "error ..." and "fix ..." lines)
#   count <DXFTYPE> N
import sys
from collections import Counter

from ezdxf import recover


def main(path):
    doc, auditor = recover.readfile(path)
    print("recover errors %d fixes %d" % (len(auditor.errors), len(auditor.fixes)))
    for e in auditor.errors:
        print("error %s" % e.message)
    for f in auditor.fixes:
        print("fix %s" % f.message)
    for kind, n in sorted(Counter(e.dxftype() for e in doc.modelspace()).items()):
        print("count %s %d" % (kind, n))


if __name__ == "__main__":
    main(sys.argv[1])
