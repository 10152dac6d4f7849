#!/usr/bin/env python3
"""A depth-first search of its own that depthwalk animates: it prints the events depthwalk's
driver sends, as a trace for `depthwalk --replay`.

    python3 depth_first.py graph.txt | depthwalk --replay -

graph.txt is in the form depthwalk reads: the vertex count, one "x y" line per vertex, then the
adjacency matrix, one entry per line in row-major order. Only the standard library is used.
"""

import json
import math
import re
import sys

MAX_VERTICES = 100
MAX_LOCATION_MAGNITUDE = 1000.0

# The leading number of a line, as a "%d" or "%lf" scan takes it.
INT = re.compile(r"\s*([+-]?\d+)")
REAL = re.compile(r"\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)")


def scan_int(line, default):
    match = INT.match(line)
    if not match:
        return default
    # depthwalk saturates a number beyond int's range at its ends.
    return max(-2**31, min(2**31 - 1, int(match.group(1))))


def scan_location(line, x, y):
    """Both coordinates of a location line; one that does not scan keeps its value."""
    values = []
    rest = line
    for _ in range(2):
        match = REAL.match(rest)
        if not match:
            break
        value = float(match.group(1))
        if not math.isfinite(value) or abs(value) > MAX_LOCATION_MAGNITUDE:
            break
        values.append(value)
        rest = rest[match.end():]
    if len(values) > 0:
        x = values[0]
    if len(values) > 1:
        y = values[1]
    return x, y


def emit(record):
    print(json.dumps(record, separators=(",", ":")))


def register(name, signature=None):
    record = {"register": name}
    if signature:
        record["signature"] = signature
    emit(record)


def send(name, *values):
    record = {"event": name}
    if values:
        record["values"] = list(values)
    emit(record)


def main(path):
    with open(path, encoding="utf-8", errors="replace") as graph_file:
        lines = iter(graph_file.read().splitlines())

    def next_line():
        return next(lines, "")

    # The events of depthwalk's graph view, in the order depthwalk registers them.
    for name, signature in [("INIT", "s"), ("VERTEX", "dff"), ("EDGE", "ddd"), ("NEW_COMP", "dd"),
                            ("END_COMP", None), ("VISIT", "dd"), ("BACKTRACK", "d"), ("DONE", "d"),
                            ("WAIT", None)]:
        register(name, signature)

    count = scan_int(next_line(), 0)
    if count > MAX_VERTICES:
        sys.exit("Too many vertices.  Try a smaller number.")
    count = max(count, 0)
    send("INIT", "Depth First Search")

    for vertex in range(count):
        x, y = scan_location(next_line(), 0.0, 0.0)
        send("VERTEX", vertex, x, y)

    adjacency = [[0] * count for _ in range(count)]
    edge = 0
    for i in range(count):
        for j in range(count):
            adjacency[i][j] = scan_int(next_line(), 0)
            if adjacency[i][j] != 0:
                send("EDGE", edge, i, j)
                edge += 1

    visit_order = [0] * count  # 0: not visited yet, else the visit number from 1
    visits = 0

    def visit(vertex):
        nonlocal visits
        visits += 1
        send("VISIT", vertex, visits)
        visit_order[vertex] = visits
        for i in range(count):
            if adjacency[vertex][i] != 0 and visit_order[i] == 0:
                visit(i)
                send("BACKTRACK", vertex)
        send("DONE", vertex)

    for vertex in range(count):
        if visit_order[vertex] == 0:
            send("NEW_COMP", vertex, visits)
            visit(vertex)
            send("END_COMP")

    # Where depthwalk's driver waits for ever, one "WAIT" says so.
    send("WAIT")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: depth_first.py GRAPH_FILE")
    main(sys.argv[1])
