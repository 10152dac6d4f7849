#!/usr/bin/env python3
"""Writes graph input for depthwalk and breadthwalk: the vertex count, one "x y" line per vertex
and the adjacency matrix with one entry per line, row by row, exactly as a user types it.

  examples/make_graph.py complete 100 > examples/graph-complete-100.txt
  examples/make_graph.py grid 5 > examples/graph-grid-25.txt
"""
import math
import sys


def complete(n):
    # Vertices evenly on a circle, vertex 0 at the top, numbered clockwise.
    points = [(0.5 + 0.42 * math.sin(2 * math.pi * i / n), 0.5 + 0.42 * math.cos(2 * math.pi * i / n))
              for i in range(n)]
    edges = {(i, j) for i in range(n) for j in range(n) if i != j}
    return points, edges


def grid(side):
    # side x side vertices, row 0 at the top, each joined to its right and lower neighbour.
    step = 0.8 / (side - 1) if side > 1 else 0
    points = [(0.1 + step * (i % side), 0.9 - step * (i // side)) for i in range(side * side)]
    edges = set()
    for i in range(side * side):
        if i % side + 1 < side:
            edges |= {(i, i + 1), (i + 1, i)}
        if i + side < side * side:
            edges |= {(i, i + side), (i + side, i)}
    return points, edges


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("complete", "grid") or not sys.argv[2].isdigit():
        sys.exit(__doc__)
    size = int(sys.argv[2])
    points, edges = complete(size) if sys.argv[1] == "complete" else grid(size)
    lines = [str(len(points))]
    lines += ["%.4f %.4f" % p for p in points]
    lines += ["1" if (i, j) in edges else "0" for i in range(len(points)) for j in range(len(points))]
    sys.stdout.write("\n".join(lines) + "\n")


main()
