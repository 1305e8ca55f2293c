#!/usr/bin/env python3
"""The table of the measures that have targets, from the JSON files scripts/bench.sh leaves in
its results folder (one per benchmark program, and contour_peer.json); rows without a target
are shown for information. On the same node grid contourpy only traces the nodes' lines while
the scan refines every crossing to the pixel, joins and draws, so those ratios compare unlike
work; beside them stands contourpy with its lines drawn onto a bitmap of the view's size. Benchmarks run in one
thread, so processor time is shown where there is one: on an idle machine it equals the wall
clock, on a busy one it is what the program itself spent. The drag step (timed inside the
benchmark) and the start-up (a child process per start) are wall-clock times. Both sides of the
contourpy comparison keep freed blocks up to 32 MB in the heap (mmap threshold 32 MB, trim
threshold 512 MB), as the program does. The start against kmplot is the ratio of the medians of
start_event.sh's alternated starts, each window seen through X events."""

import json
import os
import re
import statistics
import sys


def load(folder, name):
    path = os.path.join(folder, name + ".json")
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def bare(run_name):
    """The benchmark's name and arguments without the options the run added."""
    return re.sub(r"/(iterations|repeats|min_time|threads):[^/]*|/(real|manual)_time", "", run_name)


def entry(doc, name):
    """The run of the benchmark called name; of repeated runs, their median."""
    if doc is None:
        return None
    runs = [b for b in doc.get("benchmarks", []) if bare(b.get("run_name", "")) == name]
    medians = [b for b in runs if b.get("aggregate_name") == "median"]
    plain = [b for b in runs if b.get("run_type") == "iteration"]
    found = medians or plain
    if not found or found[0].get("error_occurred"):
        return None
    return found[0]


def ms(doc, name, counter=None, clock="cpu_time"):
    b = entry(doc, name)
    if b is None:
        return None
    if counter:
        return b.get(counter)
    return b[clock] * TO_MS[b.get("time_unit", "ns")]


def ratio(a, b):
    return None if a is None or not b else a / b


def start_medians(folder):
    """The medians of the start_event.sh lines 'NAME event MS', by name."""
    times = {}
    try:
        with open(os.path.join(folder, "start_event.txt"), encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3 and parts[1] == "event" and parts[2].isdigit():
                    times.setdefault(parts[0], []).append(float(parts[2]))
    except OSError:
        return {}
    return {name: statistics.median(ms) for name, ms in times.items()}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/bench/results"
    scan = load(folder, "bench_relation_scan")
    peer = load(folder, "contour_peer")
    peer_ms = (peer or {}).get("cpu_ms", {})
    peer_nodes = (peer or {}).get("cpu_ms_nodes", {})
    peer_drawn = (peer or {}).get("cpu_ms_nodes_drawn", {})
    starts = start_medians(folder)
    drag_doc = load(folder, "bench_drag_step")
    column = load(folder, "bench_column_evaluator")
    start = load(folder, "bench_startup")
    join = load(folder, "bench_polyline_join")
    metafile = load(folder, "bench_metafile_replay")
    table = load(folder, "bench_table_page")
    classroom = load(folder, "bench_classroom_project")

    sin_xy = ms(scan, "BM_RelationScan/sin_xy/1280/800/4")
    circle = ms(scan, "BM_RelationScan/circle/1280/800/4")

    def drag(case, size):
        return ms(drag_doc, f"DragStep/{case}/{size}", "step_ms")

    formulas = ["sin_x_times_x2", "quadratic", "sqrt_quotient", "mixed_trig_exp"]
    column_ratios = [ms(column, f"BM_SideBySide/{f}", "ratio") for f in formulas]
    column_ratios = [r for r in column_ratios if r is not None]

    rows = [
        ("relation scan sin(x*y)=0.2, 1280x800", sin_xy, "ms", 40.0),
        ("  against contourpy, full grid", ratio(sin_xy, peer_ms.get("sin_xy")), "x", 1.5),
        ("  against contourpy, same node grid", ratio(sin_xy, peer_nodes.get("sin_xy")), "x",
         None),
        ("  against contourpy drawing its lines, same node grid",
         ratio(sin_xy, peer_drawn.get("sin_xy")), "x", None),
        ("relation scan x^2+y^2=4 against contourpy, full grid",
         ratio(circle, peer_ms.get("circle")), "x", 1.0),
        ("  against contourpy, same node grid", ratio(circle, peer_nodes.get("circle")), "x",
         None),
        ("  against contourpy drawing its lines, same node grid",
         ratio(circle, peer_drawn.get("circle")), "x", None),
        ("drag step of P, classroom project, 2500x1600", drag("point_used_by_relations",
                                                              "2500/1600"), "ms", 16.0),
        ("  of a free point", drag("free_point", "2500/1600"), "ms", 16.0),
        ("drag step of P at 1280x800", drag("point_used_by_relations", "1280/800"), "ms", 4.0),
        ("  of a free point", drag("free_point", "1280/800"), "ms", 4.0),
        ("zoom after a trail of 3000 drag steps, 1280x800",
         ms(classroom, "TrailRedraw/1280/800/3000"), "ms", 300.0),
        ("column evaluator against muparser (slowest formula)",
         max(column_ratios) if column_ratios else None, "x", 1.6),
        ("start to first picture", ms(start, "Start/to_first_picture", clock="real_time"), "ms",
         600.0),
        ("start to first window against kmplot", ratio(starts.get("tarvik"), starts.get("kmplot")),
         "x", 0.75),
        ("line joining DenseBoundary/1600", ms(join, "DenseBoundary/1600"), "ms", 60.0),
        ("exported graph EMF played at 1280x800", ms(metafile, "PlayGraphEmf/1280/800"), "ms",
         20.0),
        ("table page opened on 1000x500 cells", ms(table, "BM_OpenTablePageFull"), "ms", 200.0),
        ("paste of 1000x10 numbers", ms(table, "BM_PasteBlock/0"), "ms", 1000.0),
        ("  of 1000x10 entries reading the table", ms(table, "BM_PasteBlock/1"), "ms", 1000.0),
        ("undo on a full table", ms(table, "BM_UndoFullTable"), "ms", 1000.0),
    ]
    width = max(len(r[0]) for r in rows)
    print()
    print(f"{'measure':<{width}}  {'now':>10}  {'target':>10}  met")
    for label, value, unit, target in rows:
        now = "-" if value is None else f"{value:.2f} {unit}"
        if target is None:
            goal, met = "-", "information"
        else:
            goal = f"<= {target:g} {unit}"
            met = "?" if value is None else ("yes" if value <= target else "no")
        print(f"{label:<{width}}  {now:>10}  {goal:>10}  {met}")
    heap = (peer or {}).get("heap")
    if heap:
        print(f"heap of the benchmarks and of contourpy alike: {heap}")
    cpus = os.environ.get("BENCH_CPUS")
    if cpus:
        print(f"every timed program pinned to cores {cpus}; load average when done: "
              f"{', '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
