"""The engine against an earlier commit's, side by side on one machine in one run: each
commit's quendrel-bench (the bench preset, Release) runs its clicks and the roller's
side-by-side loop in turns, round after round, so that a busy moment falls on both; then
each one's window is measured against the skeleton. A fixed threshold reads as a failure
on a slower machine; the ratio of the two builds does not.

Usage (make bench-compare; BASE=<commit> to choose the earlier one):
  /usr/bin/python3 bench/compare.py [--base bea17a4] [--rounds 3] [--cpu 3]

The earlier commit's tree is taken with git archive into build-bench-base/<commit>/ and
built there once; later runs reuse it. It fails (status 1) where the mean cycle/floor of
the clicks is more than TOLERANCE over the earlier build's, or where the roller's JSON
over text, side by side, is over JSON_TEXT_MOST."""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
FILTER = "Click/|RollerSideBySide"
# Above the spread of one build against itself, run in turns on a shared machine.
TOLERANCE = 1.05
JSON_TEXT_MOST = 1.7


def run(args, **kwargs):
    return subprocess.run(args, check=True, **kwargs)


def build(source, jobs):
    """Builds the bench preset's benchmarks in `source`; gives its build folder."""
    run(["cmake", "--preset", "bench"], cwd=source, stdout=subprocess.DEVNULL)
    folder = os.path.join(source, "build-bench")
    targets = ["quendrel-bench", "quendrel-window-memory"]
    run(["cmake", "--build", folder, "-j", str(jobs), *[a for t in targets for a in ("--target", t)]],
        stdout=subprocess.DEVNULL)
    return folder


def base_tree(commit):
    """The earlier commit's sources, unpacked once into build-bench-base/<commit>/."""
    full = run(["git", "rev-parse", "--verify", f"{commit}^{{commit}}"], cwd=ROOT,
               stdout=subprocess.PIPE, text=True).stdout.strip()
    tree = os.path.join(ROOT, "build-bench-base", full[:12])
    if not os.path.isdir(os.path.join(tree, "engine")):
        os.makedirs(tree, exist_ok=True)
        archive = subprocess.Popen(["git", "archive", full], cwd=ROOT, stdout=subprocess.PIPE)
        run(["tar", "-x", "-C", tree], stdin=archive.stdout)
        if archive.wait() != 0:
            sys.exit(f"bench-compare: git archive {commit} failed")
    return tree, full[:12]


def measure(folder, cpu):
    """{'cycle/floor': mean over the tables, 'json/text': side by side} of one run."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run(["taskset", "-c", str(cpu), os.path.join(folder, "bench", "quendrel-bench"),
             f"--benchmark_filter={FILTER}", f"--benchmark_out={out.name}",
             "--benchmark_out_format=json"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        benchmarks = json.load(open(out.name))["benchmarks"]
    cycles = [b["cycle/floor"] for b in benchmarks if b["name"].startswith("Click/")]
    side = [b["json/text"] for b in benchmarks if b["name"] == "RollerSideBySide"]
    return {"cycle/floor": statistics.fmean(cycles), "highest": max(cycles),
            "json/text": side[0]}


def window_memory(folder):
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    done = subprocess.run([os.path.join(folder, "bench", "quendrel-window-memory")], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return done.stdout.strip().splitlines()[-1] if done.returncode == 0 else "(failed)"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--base", default=os.environ.get("BASE", "bea17a4"))
    parser.add_argument("--rounds", type=int, default=int(os.environ.get("ROUNDS", "3")))
    parser.add_argument("--cpu", type=int, default=int(os.environ.get("BENCH_CPU", "3")))
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("JOBS", "4")))
    args = parser.parse_args()

    tree, name = base_tree(args.base)
    print(f"bench-compare: building {name} and this tree (bench preset, Release)")
    builds = {name: build(tree, args.jobs), "this tree": build(ROOT, args.jobs)}
    figures = {label: [] for label in builds}
    for round_ in range(args.rounds):
        # The order changes each round, so neither build always runs on a warmer machine.
        for label in (list(builds) if round_ % 2 == 0 else list(builds)[::-1]):
            figures[label].append(measure(builds[label], args.cpu))
        line = "  ".join(f"{label}: cycle/floor {f[-1]['cycle/floor']:.2f}, json/text "
                         f"{f[-1]['json/text']:.2f}" for label, f in figures.items())
        load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
        print(f"round {round_ + 1} (load {load}): {line}")

    median = {label: {key: statistics.median(f[key] for f in runs) for key in runs[0]}
              for label, runs in figures.items()}
    before, after = median[name], median["this tree"]
    ratio = after["cycle/floor"] / before["cycle/floor"]
    print(f"\nmedian of {args.rounds} rounds, taskset -c {args.cpu}:")
    print(f"{'':12} {'cycle/floor':>12} {'highest':>8} {'json/text':>10}")
    for label, m in median.items():
        print(f"{label:12} {m['cycle/floor']:12.2f} {m['highest']:8.2f} {m['json/text']:10.2f}")
    print(f"this tree / {name}, cycle/floor: {ratio:.3f} (at most {TOLERANCE})")
    for label, folder in builds.items():
        print(f"window, {label}: {window_memory(folder)}")

    failed = []
    if ratio > TOLERANCE:
        failed.append(f"the clicks cost {ratio:.3f}x what {name}'s did")
    if after["json/text"] > JSON_TEXT_MOST:
        failed.append(f"the roller's JSON/text is {after['json/text']:.2f}, over {JSON_TEXT_MOST}")
    for why in failed:
        print(f"bench-compare: {why}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
