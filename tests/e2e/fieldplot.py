"""The field as a picture, from the stand-in library's journal: each model's whole track (its
"model" lines, written with ZANTRY_FIELD=1), its start and end marked, and a legend."""

import math

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

from rig.view import BANDS  # noqa: E402

NO_UNIT_COLOUR = "#7f7f7f"


def tracks(entries):
    """Per unit, in unit order: its band, slot, colour, the field's edge and the points it passed."""
    units = {}
    for e in entries:
        if e["entry"] != "model":
            continue
        unit = units.setdefault(int(e["unit"]), {"band": e["band"], "slot": -1, "points": []})
        if "colour" in e:
            unit.update(colour=e["colour"], slot=int(e["slot"]), edge=float(e["edge"]))
        point = (float(e["x"]), float(e["y"]))
        if not unit["points"] or unit["points"][-1] != point:
            unit["points"].append(point)
    return [units[k] for k in sorted(units)]


def length(points):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:]))


def render(entries, path, title):
    """Writes the picture to path; gives the tracks drawn, one per band slot (None: no unit)."""
    units = tracks(entries)
    drawn = [next((u for u in units if u["slot"] == slot), None) for slot in range(len(BANDS))]
    edge = next((u["edge"] for u in units if "edge" in u), 10.0)
    fig, ax = plt.subplots(figsize=(6.4, 6.4), dpi=100)
    for band, unit in zip(BANDS, drawn):
        if unit is None:
            ax.plot([], [], color=NO_UNIT_COLOUR, linestyle=":", label="%d MHz: no unit" % band)
            continue
        xs, ys = zip(*unit["points"])
        ax.plot(xs, ys, color=unit["colour"], linewidth=2,
                label="%d MHz: %.1f m, ended at (%.1f, %.1f)" % (band, length(unit["points"]), xs[-1], ys[-1]))
        ax.plot(xs[0], ys[0], "o", color=unit["colour"], markerfacecolor="white", markersize=9, markeredgewidth=2)
        ax.plot(xs[-1], ys[-1], "s", color=unit["colour"], markersize=8)
    ax.plot([], [], "o", color="black", markerfacecolor="white", linestyle="none", label="start")
    ax.plot([], [], "s", color="black", linestyle="none", label="end")
    ax.set_xlim(-edge, edge)
    ax.set_ylim(-edge, edge)
    ax.set_aspect("equal")
    ax.grid(True, color="#dddddd")
    ax.set_xlabel("x (m)")
    ax.set_ylabel("y (m), forward is up")
    ax.set_title(title)
    ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)
    return drawn
