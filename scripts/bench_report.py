#!/usr/bin/env python3
"""Reads what scripts/bench.sh gathered from one run of the benchmarks and
prints one line per target of bench/targets.tsv: the figure (the median
over the repetitions), its spread (the lowest and highest repetition), what
it measures, the target and whether the median meets it.

    bench_report.py TARGETS RESULTS PROGRAM...
    bench_report.py --compare OLD_RESULTS TARGETS RESULTS PROGRAM...

RESULTS holds, for every PROGRAM run, PROGRAM.status (its exit status, or
"timeout") and PROGRAM.json (Google Benchmark's JSON output) or
PROGRAM.out (the printed output of a shell benchmark, whose figures are its
lines "figure NAME VALUE", repeated once a run). Programs without a target
are reported as run, crashed or timed out. The exit status is 1 when a
target is missed, a figure was not found or a program failed, else 0.

With --compare, OLD_RESULTS holds the same programs run from another build:
every row whose median got worse by more than 10 % (grew, for a target
that is an upper limit; shrank, for a lower limit) is printed with both
figures, and the exit status is 1 when there is one.
"""

import json
import math
import os
import re
import statistics
import sys

# The parts Google Benchmark appends to a case's name.
_SUFFIX = re.compile(
    r"/(iterations:\d+|repeats:\d+|min_time:[0-9.]+s?|min_warmup_time:[0-9.]+s?|real_time|manual_time|process_time"
    r"|threads:\d+)")
_TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def case_name(entry):
    return _SUFFIX.sub("", entry.get("run_name") or entry["name"])


def read_cases(path):
    """Each case's figures, a dictionary a repetition in the order of their
    repetition index: its real time in seconds ("time") and its counters.
    A case that reports only aggregates has its median as one repetition."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    # A program may print before the JSON document; the document is the
    # last top-level object.
    start = text.find('{\n  "context"')
    data = json.loads(text[start if start >= 0 else 0:])
    runs, medians, errors = {}, {}, {}
    for entry in data.get("benchmarks", []):
        name = case_name(entry)
        if entry.get("error_occurred"):
            errors[name] = entry.get("error_message", "failed")
            continue
        figures = {}
        for key, value in entry.items():
            if isinstance(value, (int, float)) and not isinstance(value, bool):
                figures[key] = float(value)
        if "real_time" in entry:
            figures["time"] = float(entry["real_time"]) * _TIME_UNITS.get(entry.get("time_unit", "ns"), 1e-9)
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                medians[name] = figures
        else:
            runs.setdefault(name, []).append((int(entry.get("repetition_index", 0)), figures))
    cases = {name: [figures] for name, figures in medians.items() if name not in runs}
    for name, reps in runs.items():
        cases[name] = [figures for _, figures in sorted(reps, key=lambda r: r[0])]
    return cases, errors


def read_figures(path):
    """A shell benchmark's figures, as one case named "-": a figure printed
    again starts the next repetition."""
    reps = [{}]
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[0] == "figure":
                try:
                    value = float(parts[2])
                except ValueError:
                    continue
                if parts[1] in reps[-1]:
                    reps.append({})
                reps[-1][parts[1]] = value
    return {"-": reps}, {}


def term_values(term, case, cases):
    """A term of a figure, a value a repetition: COUNTER or "time" of the
    row's case, or CASE:COUNTER of another case of the same program."""
    if ":" in term:
        case, term = term.rsplit(":", 1)
    reps = cases.get(case)
    if not reps or any(term not in figures for figures in reps):
        return None
    return [figures[term] for figures in reps]


def figure_values(figure, case, cases):
    """The figure of each repetition: a ratio pairs the repetitions of its
    two terms, which ran in turns (a term with fewer repetitions gives its
    median to the others)."""
    parts = figure.split(" / ")
    terms = [term_values(p.strip(), case, cases) for p in parts]
    if any(t is None for t in terms) or len(terms) > 2:
        return None
    if len(terms) == 1:
        return terms[0]
    a, b = terms
    n = max(len(a), len(b))
    pick = lambda t, i: t[i] if len(t) == n else statistics.median(t)
    return [pick(a, i) / pick(b, i) if pick(b, i) else math.inf for i in range(n)]


def figure_value(figure, case, cases):
    """The figure's median over the repetitions, and its lowest and highest."""
    values = figure_values(figure, case, cases)
    if values is None:
        return None
    return statistics.median(values), min(values), max(values)


def met(value, comparison, limit):
    return {"<=": value <= limit, "<": value < limit, ">=": value >= limit, ">": value > limit}[comparison]


def read_targets(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) < 6 or cells[3] not in ("<=", "<", ">=", ">"):
                sys.exit(f"{path}:{number}: expected program, case, figure, comparison, limit and label, tab-separated")
            try:
                limit = float(cells[4])
            except ValueError:
                sys.exit(f"{path}:{number}: the limit {cells[4]!r} is not a number")
            rows.append({"program": cells[0], "case": cells[1], "figure": cells[2], "cmp": cells[3],
                         "limit": limit, "label": cells[5]})
    return rows


def number(value):
    if value == 0 or not math.isfinite(value):
        return str(value)
    digits = max(0, 2 - int(math.floor(math.log10(abs(value)))))
    return f"{value:.{min(digits, 6)}f}"


def read_program(results, program):
    """A program's cases and errors, or the reason it has none."""
    status_path = os.path.join(results, program + ".status")
    status = open(status_path).read().strip() if os.path.exists(status_path) else "not run"
    if status == "timeout":
        return None, None, "timed out"
    if status in ("not run", "not built"):
        return None, None, status
    if status != "0":
        return None, None, (f"crashed (exit status {status})" if int(status) < 128
                            else f"crashed (signal {int(status) - 128})")
    try:
        json_path = os.path.join(results, program + ".json")
        if program.endswith(".sh") or not os.path.exists(json_path):
            # A shell benchmark, or a program of its own rounds: its
            # figure lines.
            cases, errors = read_figures(os.path.join(results, program + ".out"))
        else:
            cases, errors = read_cases(json_path)
    except (OSError, ValueError):
        # Not a benchmark program, or one that stopped before its report.
        return None, None, "gave no benchmark results"
    return cases, errors, None


def worse_by(old, new, comparison):
    """How much worse the new figure is than the old, as a share: an upper
    limit's figure should not grow, a lower limit's should not shrink."""
    if comparison in ("<=", "<"):
        return new / old - 1 if old > 0 else (math.inf if new > old else 0.0)
    return old / new - 1 if new > 0 else (math.inf if old > new else 0.0)


def compare(old_results, rows, results, programs):
    """Every row that got more than 10 % worse from the old build's run to
    this one's."""
    grew, compared = 0, 0
    label_width = max([len(r["label"]) for r in rows] + [20])
    for program in programs:
        new_cases, _, new_failure = read_program(results, program)
        old_cases, _, old_failure = read_program(old_results, program)
        own = [r for r in rows if r["program"] == program]
        if new_failure or old_failure:
            if own:
                print(f"{program}  not compared: new build {new_failure or 'ran'}, old build {old_failure or 'ran'}")
            continue
        for row in own:
            new = figure_value(row["figure"], row["case"], new_cases)
            old = figure_value(row["figure"], row["case"], old_cases)
            if new is None or old is None:
                continue
            compared += 1
            share = worse_by(old[0], new[0], row["cmp"])
            if share > 0.10:
                grew += 1
                print(f"{row['label']:<{label_width}}  {number(old[0]):>9} -> {number(new[0]):<9}  "
                      f"{share * 100:+.0f} %  {program}")
    print(f"{compared} rows compared, {grew} got worse by more than 10 %")
    return 1 if grew else 0


def main():
    args = sys.argv[1:]
    old_results = None
    if args[:1] == ["--compare"]:
        if len(args) < 2:
            sys.exit(__doc__)
        old_results, args = args[1], args[2:]
    if len(args) < 2:
        sys.exit(__doc__)
    rows, results, programs = read_targets(args[0]), args[1], args[2:]
    if old_results is not None:
        return compare(old_results, rows, results, programs)
    ok = True
    label_width = max([len(r["label"]) for r in rows] + [20])
    for program in programs:
        own = [r for r in rows if r["program"] == program]
        cases, errors, failure = read_program(results, program)
        if failure is not None:
            ok = False
            print(f"{program}  {failure}")
            continue
        for name, message in sorted(errors.items()):
            ok = False
            print(f"{program}  {name}  failed: {message}")
        if not own:
            print(f"{program}  ran, {len(cases)} cases, no target")
            continue
        for row in own:
            head = f"{row['label']:<{label_width}}"
            target = f"target {row['cmp']}{number(row['limit'])}"
            value = figure_value(row["figure"], row["case"], cases)
            if value is None:
                ok = False
                print(f"{head}  {'-':>9}  {'-':>19}  {row['figure']} of {row['case']}  {target}  not found")
                continue
            median, low, high = value
            spread = f"{number(low)}-{number(high)}" if high > low else "-"
            verdict = "met" if met(median, row["cmp"], row["limit"]) else "not met"
            ok = ok and verdict == "met"
            print(f"{head}  {number(median):>9}  {spread:>19}  {program}  {target}  {verdict}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
