#!/usr/bin/env python3
"""The module-load table: load against bare libpng decode at each thread count.

Usage: build/bench/module_load_bench --benchmark_repetitions=8 \
           --benchmark_enable_random_interleaving=true --benchmark_format=json > out.json
       python3 tools/bench_table.py out.json
With repetitions, the median of each is taken. Interleaved repetitions keep a machine's slow
spells from falling on one benchmark alone, which would skew the ratios.

       build/bench/command_line_bench --benchmark_format=json > goals.json
       python3 tools/bench_table.py --goals goals.json
prints every goal that a benchmark reports (a counter NAME beside NAME_at_most or
NAME_at_least), its ratio (the median over repetitions), the goal and whether it is met.
"""
import json
import statistics
import sys


def times(results):
    """Real time in ms and the run per (benchmark, threads), the median over repetitions."""
    runs = {}
    for b in results["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        parts = b["run_name"].split("/")
        threads = next(int(p.split(":")[1]) for p in parts if p.startswith("threads:"))
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        runs.setdefault((parts[0], threads), []).append((b["real_time"] * scale, b))
    return {k: (statistics.median(t for t, _ in v), v[0][1]) for k, v in runs.items()}


def goals(data):
    """One line per benchmark and goal: the ratio, the goal, whether it is met."""
    bounds = {"_at_most": "<=", "_at_least": ">="}
    found = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        for key, goal in b.items():
            for suffix, sign in bounds.items():
                if key.endswith(suffix):
                    name = key[: -len(suffix)]
                    entry = found.setdefault((b["run_name"], name), {"goal": goal, "sign": sign, "values": []})
                    entry["values"].append(b[name])
    print("| benchmark | ratio | goal | median | met |")
    print("|---|---|---|---|---|")
    missed = 0
    for (run, name), e in found.items():
        median = statistics.median(e["values"])
        met = median <= e["goal"] if e["sign"] == "<=" else median >= e["goal"]
        missed += not met
        print(f"| {run} | {name} | {e['sign']} {e['goal']:g} | {median:.2f} | {'yes' if met else 'NO'} |")
    print(f"goals: {len(found) - missed} met, {missed} missed")


def main():
    if sys.argv[1] == "--goals":
        with open(sys.argv[2]) as f:
            goals(json.load(f))
        return
    with open(sys.argv[1]) as f:
        data = json.load(f)
    t = times(data)
    # 0 stands for all hardware threads.
    all_threads = data["context"].get("num_cpus", 0)
    counts = sorted({k[1] for k in t}, key=lambda n: n if n else 1 << 30)
    print("| threads | load 1,000 groups (ms) | bare decode (ms) | load / bare | cold load (ms) | bare kept (ms) "
          "| cold / kept | peak / decoded | nsis stubs (us) | nsis vs 1 thread | nsis batch (us) "
          "| picture-file batch (ms) | batch vs 1 thread |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    nsis1 = t.get(("BM_LoadNsisStubs", 1), (None,))[0]
    files1 = t.get(("BM_LoadPictureFilesAsOneBatch", 1), (None,))[0]
    for n in counts:
        load, lb = t.get(("BM_LoadModule1000Groups", n), (None, {}))
        bare = t.get(("BM_BarePngDecode1000", n), (None,))[0]
        cold = t.get(("BM_LoadModule1000GroupsCold", n), (None,))[0]
        kept = t.get(("BM_BarePngDecode1000Kept", n), (None,))[0]
        nsis = t.get(("BM_LoadNsisStubs", n), (None,))[0]
        nsisBatch = t.get(("BM_LoadNsisStubsAsOneBatch", n), (None,))[0]
        files = t.get(("BM_LoadPictureFilesAsOneBatch", n), (None,))[0]
        ratio = lambda a, b: f"{a / b:.2f}x" if a and b else "-"
        fmt = lambda v: f"{v:.1f}" if v else "-"
        print(f"| {n if n else f'all ({all_threads})'} | {fmt(load)} | {fmt(bare)} | {ratio(load, bare)} | {fmt(cold)} | {fmt(kept)} | {ratio(cold, kept)} "
              f"| {lb.get('peak_per_decoded', 0):.2f} | {fmt(nsis and nsis * 1000)} | {ratio(nsis, nsis1)} "
              f"| {fmt(nsisBatch and nsisBatch * 1000)} | {fmt(files)} | {ratio(files, files1)} |")


if __name__ == "__main__":
    main()
