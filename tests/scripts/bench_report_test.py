#!/usr/bin/env python3
"""The benchmark report of scripts/bench.sh over a run's results written
here: figures from counters, from two cases' times and from a shell
benchmark's lines, medians and spreads over repetitions, programs that
crashed, ran out of time or lack a case, and two builds' runs compared."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

REPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "bench_report.py")


def entry(name, real_time, unit="ms", rep=0, **counters):
    e = {"name": name, "run_name": name, "run_type": "iteration", "repetitions": 1, "repetition_index": rep,
         "threads": 1, "iterations": 3, "real_time": real_time, "cpu_time": real_time, "time_unit": unit}
    e.update(counters)
    return e


def aggregate(name, which, real_time, **counters):
    e = entry(name, real_time, **counters)
    e.update({"name": f"{name}_{which}", "run_type": "aggregate", "aggregate_name": which})
    return e


TARGETS = "\n".join([
    "# program\tcase\tfigure\tcomparison\tlimit\tlabel\tseconds",
    "bench_a\tBM_Pair/10000\tratio\t<=\t2\tpair ratio met",
    "bench_a\tBM_Pair/100000\tratio\t<=\t2\tpair ratio missed",
    "bench_a\tBM_Ours/100000\ttime / BM_Bare/100000:time\t<=\t3\tours over bare",
    "bench_a\tBM_Ours/100000\tours_ms / BM_Ours/10000:ours_ms\t<=\t11\tgrowth",
    "bench_a\tBM_Renamed\tratio\t<=\t2\tcase that is gone",
    "bench_a\tBM_Repeated\tratio\t<=\t1.5\tmedian of repetitions",
    "bench_b\tBM_X\tratio\t<=\t2\tcrashing program",
    "bench_c\tBM_X\tratio\t<=\t2\tslow program\t900",
    "bench_d.sh\t-\twall_s\t<=\t0.25\tshell figure",
    "bench_d.sh\t-\tpeak_mb\t<=\t80\tshell figure missed",
]) + "\n"


class BenchReportTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.results = self.folder.name
        self.targets = os.path.join(self.results, "targets.tsv")
        with open(self.targets, "w") as f:
            f.write(TARGETS)
        benchmarks = [
            entry("BM_Pair/10000/min_warmup_time:0.300/iterations:6", 5, ratio=1.5),
            entry("BM_Pair/100000/iterations:6", 5, ratio=2.5),
            entry("BM_Ours/10000/iterations:3", 10, ours_ms=10),
            entry("BM_Ours/100000/iterations:3", 120, ours_ms=105),
            entry("BM_Bare/100000/real_time", 0.05, unit="s"),
            aggregate("BM_Repeated/repeats:3", "mean", 1, ratio=1.9),
            aggregate("BM_Repeated/repeats:3", "median", 1, ratio=1.2),
        ]
        self.write("bench_a", "0", json.dumps({"context": {}, "benchmarks": benchmarks}, indent=2))
        self.write("bench_b", str(128 + 11))
        self.write("bench_c", "timeout")
        with open(os.path.join(self.results, "bench_d.sh.out"), "w") as f:
            f.write("run 1: 0.2 s\nfigure wall_s 0.21\nfigure peak_mb 81.5\n")
        self.write("bench_d.sh", "0")
        self.write("bench_e", "0", '{"context": {}, "benchmarks": [' + json.dumps(entry("BM_Any", 1)) + "]}")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, program, status, document=None):
        with open(os.path.join(self.results, program + ".status"), "w") as f:
            f.write(status + "\n")
        if document is not None:
            with open(os.path.join(self.results, program + ".json"), "w") as f:
                f.write(document)

    def report(self, *programs):
        run = subprocess.run([sys.executable, REPORT, self.targets, self.results, *programs],
                             capture_output=True, text=True, check=False)
        lines = {}
        for line in run.stdout.splitlines():
            for label in ["pair ratio met", "pair ratio missed", "ours over bare", "growth", "case that is gone",
                          "median of repetitions", "shell figure missed", "shell figure"]:
                if line.startswith(label + " "):
                    lines.setdefault(label, line)
                    break
            else:
                lines[line.split()[0]] = line
        return run.returncode, lines

    def test_figures_are_read_from_counters_times_and_shell_lines(self):
        code, lines = self.report("bench_a", "bench_d.sh")
        self.assertEqual(code, 1)
        cases = [
            ("pair ratio met", "1.50", "met"),
            ("pair ratio missed", "2.50", "not met"),
            # 120 ms over 0.05 s: the units of both cases are taken into account.
            ("ours over bare", "2.40", "met"),
            ("growth", "10.5", "met"),
            # The median aggregate, not the mean.
            ("median of repetitions", "1.20", "met"),
            ("shell figure", "0.210", "met"),
            ("shell figure missed", "81.5", "not met"),
        ]
        for label, figure, verdict in cases:
            with self.subTest(label=label):
                self.assertIn(label, lines)
                words = lines[label][len(label):].split()
                self.assertEqual(words[0], figure)
                self.assertEqual(" ".join(words[5:]), verdict)

    def test_repetitions_in_turns_give_the_median_of_their_ratios_and_its_spread(self):
        # Three repetitions each of ours and the bare work; the ratio pairs
        # them by repetition: 2.0, 3.0 and 2.2, whose median misses 2.1.
        benchmarks = []
        for rep, (ours, bare) in enumerate([(20, 10), (36, 12), (22, 10)]):
            benchmarks += [entry("BM_Ours/100000/repeats:3", ours, rep=rep), entry("BM_Bare/100000/repeats:3", bare, rep=rep)]
        self.write("bench_a", "0", json.dumps({"context": {}, "benchmarks": benchmarks}, indent=2))
        with open(self.targets, "w") as f:
            f.write("bench_a\tBM_Ours/100000\ttime / BM_Bare/100000:time\t<=\t2.1\tours over bare\n")
        with open(os.path.join(self.results, "bench_d.sh.out"), "w") as f:
            f.write("figure wall_s 0.3\nfigure wall_s 0.1\nfigure wall_s 0.2\n")
        with open(self.targets, "a") as f:
            f.write("bench_d.sh\t-\twall_s\t<=\t0.25\tshell figure\n")
        code, lines = self.report("bench_a", "bench_d.sh")
        self.assertEqual(code, 1)
        self.assertEqual(lines["ours over bare"].split()[3:5], ["2.20", "2.00-3.00"])
        self.assertTrue(lines["ours over bare"].endswith("not met"))
        self.assertEqual(lines["shell figure"].split()[2:4], ["0.200", "0.100-0.300"])
        self.assertTrue(lines["shell figure"].endswith(" met"))

    def test_a_comparison_prints_the_rows_that_got_worse_by_more_than_a_tenth(self):
        old = tempfile.TemporaryDirectory()
        self.addCleanup(old.cleanup)
        benchmarks = [
            entry("BM_Pair/10000/iterations:6", 5, ratio=1.3),   # 1.5 now: 15 % worse
            entry("BM_Pair/100000/iterations:6", 5, ratio=2.4),  # 2.5 now: 4 % worse
        ]
        with open(os.path.join(old.name, "bench_a.status"), "w") as f:
            f.write("0\n")
        with open(os.path.join(old.name, "bench_a.json"), "w") as f:
            f.write(json.dumps({"context": {}, "benchmarks": benchmarks}))
        with open(self.targets, "w") as f:
            f.write("bench_a\tBM_Pair/10000\tratio\t<=\t2\tfirst pair\n"
                    "bench_a\tBM_Pair/100000\tratio\t<=\t3\tsecond pair\n"
                    "bench_a\tBM_Pair/100000\tratio\t>=\t1\tlower limit\n")
        run = subprocess.run([sys.executable, REPORT, "--compare", old.name, self.targets, self.results, "bench_a"],
                             capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 1, run.stdout)
        out = run.stdout.splitlines()
        self.assertEqual(len(out), 2, run.stdout)
        self.assertTrue(out[0].startswith("first pair "), out[0])
        self.assertIn("1.30 -> 1.50", out[0])
        self.assertIn("+15 %", out[0])
        self.assertEqual(out[1], "3 rows compared, 1 got worse by more than 10 %")

    def test_a_case_that_is_not_there_is_reported_not_found(self):
        _, lines = self.report("bench_a")
        self.assertTrue(lines["case that is gone"].endswith("not found"), lines["case that is gone"])

    def test_programs_that_crash_or_time_out_are_named_as_such(self):
        code, lines = self.report("bench_b", "bench_c")
        self.assertEqual(code, 1)
        self.assertEqual(lines["bench_b"], "bench_b  crashed (signal 11)")
        self.assertEqual(lines["bench_c"], "bench_c  timed out")
        self.assertNotIn("crashing program", lines)

    def test_a_program_without_targets_is_reported_as_run(self):
        code, lines = self.report("bench_e")
        self.assertEqual(code, 0)
        self.assertEqual(lines["bench_e"], "bench_e  ran, 1 cases, no target")

    def test_every_target_met_exits_with_success(self):
        with open(self.targets, "w") as f:
            f.write("bench_a\tBM_Pair/10000\tratio\t<=\t2\tpair ratio met\n")
        code, lines = self.report("bench_a")
        self.assertEqual(code, 0, lines)

    def test_a_row_without_its_cells_is_refused(self):
        with open(self.targets, "w") as f:
            f.write("bench_a\tBM_Pair/10000\tratio\t<=\n")
        run = subprocess.run([sys.executable, REPORT, self.targets, self.results, "bench_a"], capture_output=True,
                             text=True, check=False)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("targets.tsv:1", run.stderr)


if __name__ == "__main__":
    unittest.main()
