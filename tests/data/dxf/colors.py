# Prints ezdxf's colour index table: index, red, green, blue, one a line.
from ezdxf.colors import DXF_DEFAULT_COLORS
for i, v in enumerate(DXF_DEFAULT_COLORS):
    print(i, (v >> 16) & 255, (v >> 8) & 255, v & 255)
