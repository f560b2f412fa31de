#!/usr/bin/env python3
"""The shuffled runner of scripts/test_shuffled.sh over a build folder of
stand-in test programs: a long program runs in shards, a failing shard fails
its program and the run, and the next run knows each program's time."""

import os
import stat
import subprocess
import tempfile
import unittest

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "test_shuffled.sh")

# A stand-in test program: lists COUNT tests, runs its shard's share of them
# and fails the test named FAIL when that test is in its share.
PROGRAM = """#!/bin/bash
count={count}
if [ "$1" = "--gtest_list_tests" ]; then
  echo "Suite."; for ((i = 0; i < count; i++)); do echo "  T$i"; done; exit 0
fi
shards=${{GTEST_TOTAL_SHARDS:-1}} shard=${{GTEST_SHARD_INDEX:-0}} passed=0 failed=()
echo "$shard/$shards $*" >>"$(dirname "$0")/{name}.calls"
for ((i = shard; i < count; i += shards)); do
  echo "[ RUN      ] Suite.T$i"
  if [ "T$i" = "{fail}" ]; then echo "what T$i said"; echo "[  FAILED  ] Suite.T$i (1 ms)"; failed+=("T$i")
  else echo "[       OK ] Suite.T$i (1 ms)"; passed=$((passed + 1)); fi
done
echo "[  PASSED  ] $passed tests."
if [ ${{#failed[@]}} -gt 0 ]; then
  echo "[  FAILED  ] ${{#failed[@]}} test, listed below:"; echo "[  FAILED  ] Suite.${{failed[0]}}"; exit 1
fi
"""


class ShuffledRunner(unittest.TestCase):
    def setUp(self):
        self.build = tempfile.TemporaryDirectory()
        self.folder = self.build.name

    def tearDown(self):
        self.build.cleanup()

    def program(self, name, count, fail="none"):
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(PROGRAM.format(count=count, name=name, fail=fail))
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        with open(os.path.join(self.folder, "test_programs.txt"), "a") as f:
            f.write(f"headless\t{path}\t{self.folder}\n")

    def run_shuffled(self, shard_tests):
        env = dict(os.environ, KESTRO_TEST_SEED="4242", KESTRO_SHUFFLE_SHARD_TESTS=str(shard_tests))
        env.pop("KESTRO_TEST_TIME_SCALE", None)
        return subprocess.run(["bash", RUNNER, self.folder, "3"], env=env, capture_output=True, text=True)

    def calls(self, name):
        with open(os.path.join(self.folder, name + ".calls")) as f:
            return sorted(f.read().split("\n")[:-1])

    def test_a_long_program_runs_in_shards_and_a_failing_shard_fails_the_run(self):
        self.program("long_tests", 10, fail="T7")
        self.program("short_tests", 3)
        run = self.run_shuffled(4)
        self.assertNotEqual(run.returncode, 0, run.stdout)
        # Ten tests at four a shard: three processes, each with the seed.
        self.assertEqual(self.calls("long_tests"),
                         [f"{s}/3 --gtest_shuffle --gtest_random_seed=4242" for s in range(3)])
        self.assertEqual(self.calls("short_tests"), ["0/1 --gtest_shuffle --gtest_random_seed=4242"])
        # T7 is the second shard's (7 % 3 == 1): its output and the command
        # that repeats that shard alone are shown.
        self.assertIn("what T7 said", run.stdout)
        self.assertIn("GTEST_TOTAL_SHARDS=3 GTEST_SHARD_INDEX=1 " + os.path.join(self.folder, "long_tests"),
                      run.stdout)
        self.assertIn("2 test programs, 1 failed", run.stdout)
        self.assertIn("shuffled: 12 passed, 1 failed", run.stdout)
        with open(os.path.join(self.folder, "shuffled", "times")) as f:
            self.assertEqual(sorted(line.split()[0] for line in f), ["long_tests", "short_tests"])

    def test_a_run_whose_every_shard_passes_passes(self):
        self.program("long_tests", 10)
        run = self.run_shuffled(400)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(self.calls("long_tests"), ["0/1 --gtest_shuffle --gtest_random_seed=4242"])
        self.assertIn("shuffled: 10 passed, 0 failed", run.stdout)


if __name__ == "__main__":
    unittest.main()
