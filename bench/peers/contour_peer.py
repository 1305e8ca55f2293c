#!/usr/bin/env python3
"""Milliseconds (wall clock and processor time) for the zero line of the relation scan benchmark's two relations, computed the
way a numpy program would: the signed difference evaluated by numpy over every pixel of the same
view (1280 x 800 pixels showing -8..8 across with equal scales, row 0 at the top), and its zero
line traced by contourpy. Prints the medians; with --json also writes them to a file."""

import argparse
import json
import statistics
import time

import contourpy
import numpy as np

WIDTH, HEIGHT = 1280, 800
XLO, XHI = -8.0, 8.0
YHI = 8.0 * HEIGHT / WIDTH

RELATIONS = {
    "circle": lambda x, y: x * x + y * y - 4.0,
    "sin_xy": lambda x, y: np.sin(x * y) - 0.2,
}


def pixel_axes():
    # Pixel column c shows x = XLO + c (XHI - XLO) / (WIDTH - 1); row r shows y from YHI down.
    x = np.linspace(XLO, XHI, WIDTH)
    y = np.linspace(YHI, -YHI, HEIGHT)
    return x, y


def trace(f, x, y):
    z = f(x[np.newaxis, :], y[:, np.newaxis])
    generator = contourpy.contour_generator(x, y, z, name="serial")
    return generator.lines(0.0)


def median_ms(f, x, y, runs):
    """The medians of the wall-clock and the processor time of one evaluation and tracing."""
    trace(f, x, y)  # warm-up: first touches of memory and code
    wall, cpu = [], []
    for _ in range(runs):
        start, start_cpu = time.perf_counter(), time.process_time()
        lines = trace(f, x, y)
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
    x, y = pixel_axes()
    results = {name: median_ms(f, x, y, args.runs) for name, f in RELATIONS.items()}
    for name, (wall, cpu) in results.items():
        print(f"contourpy {name} {WIDTH}x{HEIGHT}: {wall:.2f} ms, processor {cpu:.2f} ms "
              f"(medians of {args.runs})")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump({"width": WIDTH, "height": HEIGHT,
                       "ms": {name: r[0] for name, r in results.items()},
                       "cpu_ms": {name: r[1] for name, r in results.items()}}, out)


if __name__ == "__main__":
    main()
