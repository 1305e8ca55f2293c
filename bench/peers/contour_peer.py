#!/usr/bin/env python3
"""Milliseconds (wall clock and processor time) for the zero line of the relation scan benchmark's two relations, computed the
way a numpy program would: the signed difference evaluated by numpy over every pixel of the same
view (1280 x 800 pixels showing -8..8 across with equal scales, row 0 at the top), and its zero
line traced by contourpy, on every pixel (the full grid) and on every ScanWidth-th pixel of both
axes (the node grid the relation scan evaluates). On the node grid it is also timed with its
lines drawn onto a white bitmap of the view's size, as the scan's picture is: contourpy traces
the lines only, the scan also draws them. The lines are drawn by Pillow's ImageDraw, one pixel
wide and without antialiasing as the program's canvas draws them, in C as the program does (a
line rasteriser in Python would time the interpreter, and matplotlib's Agg antialiases and adds
its figure machinery). The heap is set up as the program's and the benchmarks'
(platform/heap_reuse.cpp): blocks up to 32 MB come from the heap and freed memory is kept, so
neither side pays for handing pages back and faulting them in again. Prints the medians; with
--json also writes them to a file."""

import argparse
import ctypes
import json
import statistics
import time

import contourpy
import numpy as np
from PIL import Image, ImageDraw

WIDTH, HEIGHT = 1280, 800
XLO, XHI = -8.0, 8.0
YHI = 8.0 * HEIGHT / WIDTH

RELATIONS = {
    "circle": lambda x, y: x * x + y * y - 4.0,
    "sin_xy": lambda x, y: np.sin(x * y) - 0.2,
}


# The relation scan's default: it evaluates every 4th pixel column and row.
SCAN_WIDTH = 4

# glibc's mallopt parameters, as KeepLargeBlocksInHeap sets them.
M_TRIM_THRESHOLD = -1
M_MMAP_THRESHOLD = -3


def keep_large_blocks_in_heap():
    libc = ctypes.CDLL(None)
    if not (libc.mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) and
            libc.mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024)):
        raise SystemExit("mallopt refused the heap setting")


def pixel_axes(step):
    # Pixel column c shows x = XLO + c (XHI - XLO) / (WIDTH - 1); row r shows y from YHI down.
    # The grid takes every step-th pixel of both axes.
    x = np.linspace(XLO, XHI, WIDTH)[::step]
    y = np.linspace(YHI, -YHI, HEIGHT)[::step]
    return x, y


def trace(f, x, y):
    z = f(x[np.newaxis, :], y[:, np.newaxis])
    generator = contourpy.contour_generator(x, y, z, name="serial")
    return generator.lines(0.0)


def trace_and_draw(f, x, y):
    """The lines traced on the grid of world positions x, y, drawn onto the view's bitmap."""
    lines = trace(f, x, y)
    picture = Image.new("RGB", (WIDTH, HEIGHT), "white")
    pen = ImageDraw.Draw(picture)
    # World to pixel: column 0 shows XLO, row 0 shows YHI.
    scale = np.array([(WIDTH - 1) / (XHI - XLO), -(HEIGHT - 1) / (2 * YHI)])
    origin = np.array([XLO, YHI])
    for line in lines:
        pen.line(((line - origin) * scale).ravel().tolist(), fill=(192, 0, 0), width=1)
    return lines


def median_ms(f, x, y, runs, work=trace):
    """The medians of the wall-clock and the processor time of one run of work."""
    work(f, x, y)  # warm-up: first touches of memory and code
    wall, cpu = [], []
    for _ in range(runs):
        start, start_cpu = time.perf_counter(), time.process_time()
        lines = work(f, x, y)
        cpu.append((time.process_time() - start_cpu) * 1000.0)
        wall.append((time.perf_counter() - start) * 1000.0)
        if not lines:
            raise SystemExit("contourpy found no line")
    return statistics.median(wall), statistics.median(cpu)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--json", help="file to write the medians to")
    parser.add_argument("--runs", type=int, default=40)
    args = parser.parse_args()
    keep_large_blocks_in_heap()
    grids = {"full": 1, "nodes": SCAN_WIDTH}
    results = {}
    for grid, step in grids.items():
        x, y = pixel_axes(step)
        for name, f in RELATIONS.items():
            results[grid, name] = median_ms(f, x, y, args.runs)
            wall, cpu = results[grid, name]
            print(f"contourpy {name} {WIDTH}x{HEIGHT} every {step}: {wall:.2f} ms, "
                  f"processor {cpu:.2f} ms (medians of {args.runs})")
    x, y = pixel_axes(SCAN_WIDTH)
    for name, f in RELATIONS.items():
        results["nodes_drawn", name] = median_ms(f, x, y, args.runs, trace_and_draw)
        wall, cpu = results["nodes_drawn", name]
        print(f"contourpy {name} {WIDTH}x{HEIGHT} every {SCAN_WIDTH}, drawn: {wall:.2f} ms, "
              f"processor {cpu:.2f} ms (medians of {args.runs})")
    if args.json:
        doc = {"width": WIDTH, "height": HEIGHT, "scan_width": SCAN_WIDTH,
               "heap": "mmap threshold 32 MB, trim threshold 512 MB"}
        for grid in (*grids, "nodes_drawn"):
            suffix = "" if grid == "full" else "_" + grid
            doc["ms" + suffix] = {name: results[grid, name][0] for name in RELATIONS}
            doc["cpu_ms" + suffix] = {name: results[grid, name][1] for name in RELATIONS}
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump(doc, out)


if __name__ == "__main__":
    main()
