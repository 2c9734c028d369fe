"""The batch summary: one table row per input and a picture of the whole batch.

Everything in a row is read from what hapsel wrote: the summary line that opens each
model's output (`USER  MOD ... H: found=.., std=.., add=.., rem=.., adj=..`, or
`removed N hydrogens` with -Trim), the change report lines of the adjustable groups
(`USER  MOD Single :` and `USER  MOD Set n.m:`, whose orientation field says `FLIP`
for a flipped Asn, Gln or His and names the His protonation chosen), the atom records
of the output, and the status record of the run. For mmCIF output the same lines
are the values of the report loop. A file of several models adds up the counts of
each model's own summary line and change report.
"""

import os
import re

COLUMNS = [
    "file", "result", "exit_status", "wall_s", "models", "atoms_in",
    "h_found", "h_std", "h_added", "h_removed", "adjusted", "flips",
    "his_no_HD1", "his_no_HE2", "his_bothHN",
]

_REPORT = "USER  MOD "
_COUNTS = re.compile(r"H: found=(\d+), std=(\d+), add=(\d+), rem=(\d+), adj=(\d+)")
_TRIMMED = re.compile(r"^hapsel\S* removed (\d+) hydrogens")
# A group's line: its key, then the orientation chosen, then its score.
_GROUP = re.compile(r"^(?:Single :|Set\s*\d+\.\d+:).*:([^:]*):sc=")
_HIS_STATES = {"no HD1": "his_no_HD1", "no HE2": "his_no_HE2", "+bothHN": "his_bothHN"}


def _report_text(line):
    """The report text of an output line, without mmCIF quoting; None for other lines."""
    at = line.find(_REPORT)
    if at < 0:
        return None
    text = line[at + len(_REPORT):].rstrip("\r\n")
    quote = line[at - 1] if at > 0 else ""
    if quote in ("'", '"') and text.endswith(quote):
        text = text[:-1]
    return text


class _AtomSiteRows:
    """Counts the rows of an mmCIF atom-site loop, one line each as written."""

    def __init__(self):
        self.state = None  # "tags" after loop_, "rows" in its values
        self.atom_site = False
        self.rows = 0

    def feed(self, line):
        s = line.strip()
        if s.startswith("loop_"):
            self.state, self.atom_site = "tags", False
        elif s.startswith("_"):
            if self.state == "tags":
                self.atom_site = self.atom_site or s.startswith("_atom_site.")
            else:
                self.state = None
        elif not s or s.startswith(("#", "data_")):
            if self.state == "rows":
                self.state = None
        elif self.state in ("tags", "rows"):
            self.state = "rows"
            if self.atom_site:
                self.rows += 1


def _is_mmcif(first_line):
    return first_line.startswith("data_")


def read_output(path):
    """The counts of one hapsel output file."""
    counts = {c: 0 for c in COLUMNS[4:]}
    kept = 0  # PDB atom records that come from the input
    cif = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if cif is None and line.strip() and not line.startswith("#"):
                cif = _AtomSiteRows() if _is_mmcif(line) else False
            if cif:
                cif.feed(line)
            elif line.startswith(("ATOM  ", "HETATM")):
                # New hydrogens carry "new" in columns 82-84.
                if line[81:84] != "new":
                    kept += 1
                continue
            text = _report_text(line)
            if text is None:
                continue
            m = _COUNTS.search(text)
            if m:
                counts["models"] += 1
                for column, value in zip(("h_found", "h_std", "h_added", "h_removed", "adjusted"),
                                         m.groups()):
                    counts[column] += int(value)
                continue
            m = _TRIMMED.search(text)
            if m:
                counts["models"] += 1
                counts["h_removed"] += int(m.group(1))
                continue
            m = _GROUP.search(text)
            if m:
                orientation = m.group(1).strip()
                if orientation.startswith("FLIP"):
                    counts["flips"] += 1
                    orientation = orientation[4:].strip()
                state = _HIS_STATES.get(orientation)
                if state:
                    counts[state] += 1
    # The output holds every input atom of the models processed but the hydrogens
    # removed; mmCIF rows do not mark the new hydrogens, so their count comes off.
    if cif:
        kept = cif.rows - counts["h_added"]
    counts["atoms_in"] = kept + counts["h_removed"]
    return counts


def read_status(path):
    """The status record of one run: exit status, result and wall time."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        names, values = lines[0].split("\t"), lines[1].split("\t")
        return dict(zip(names, values))
    except (OSError, IndexError):
        return None


def status_path(output_dir, structure):
    return os.path.join(output_dir, ".status", structure.stem + ".tsv")


def log_path(output_dir, structure):
    return os.path.join(output_dir, structure.stem + ".log")


def output_path(output_dir, structure):
    return os.path.join(output_dir, structure.output_name)


def row(output_dir, structure):
    """The summary row of one input: 'not run' when nothing of it is there yet."""
    values = {c: "" for c in COLUMNS}
    values["file"] = structure.path
    status = read_status(status_path(output_dir, structure))
    output = output_path(output_dir, structure)
    if status is None or (status.get("result") == "ok" and not os.path.exists(output)):
        values["result"] = "not run"
        return values
    values["result"] = status.get("result", "")
    values["exit_status"] = status.get("exit_status", "")
    values["wall_s"] = status.get("wall_s", "")
    if status.get("result") != "ok":
        output += ".failed"
    if os.path.exists(output):
        values.update({k: str(v) for k, v in read_output(output).items()})
    return values


def write_table(rows, path):
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write("\t".join(COLUMNS) + "\n")
        for r in rows:
            f.write("\t".join(r[c].replace("\t", " ") for c in COLUMNS) + "\n")
    os.replace(path + ".tmp", path)


def _number(text):
    try:
        return float(text)
    except ValueError:
        return None


def write_picture(rows, path):
    """Wall time against atoms in, and the flips of each structure."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    done = [r for r in rows if _number(r["atoms_in"]) is not None and _number(r["wall_s"]) is not None]
    ok = [r for r in done if r["result"] == "ok"]
    bad = [r for r in done if r["result"] != "ok"]
    fig, (left, right) = plt.subplots(1, 2, figsize=(12, 5))

    for group, colour, label in ((ok, "tab:blue", "ok"), (bad, "tab:red", "not ok")):
        if group:
            left.scatter([_number(r["atoms_in"]) for r in group], [_number(r["wall_s"]) for r in group],
                         c=colour, s=18, label=label)
    if len(done) <= 30:
        for r in done:
            left.annotate(os.path.basename(r["file"]), (_number(r["atoms_in"]), _number(r["wall_s"])),
                          fontsize=7, xytext=(3, 3), textcoords="offset points")
    left.set_xlabel("atoms in")
    left.set_ylabel("wall time (s)")
    left.set_title("time against size")
    if ok or bad:
        left.legend()

    names = [os.path.basename(r["file"]) for r in done]
    flips = [_number(r["flips"]) or 0 for r in done]
    positions = range(len(done))
    if len(done) <= 60:
        right.bar(positions, flips, color="tab:green")
        right.set_xticks(list(positions))
        right.set_xticklabels(names, rotation=90, fontsize=7)
    else:
        right.scatter(positions, flips, c="tab:green", s=6)
        right.set_xlabel("structure (in summary order)")
    right.set_ylabel("Asn/Gln/His flips")
    right.set_title("flips per structure")

    fig.tight_layout()
    fig.savefig(path + ".tmp.png", dpi=100)
    plt.close(fig)
    os.replace(path + ".tmp.png", path)


def write(structures, output_dir, warn):
    """Writes summary.tsv and summary.png into the output directory."""
    os.makedirs(output_dir, exist_ok=True)
    rows = [row(output_dir, s) for s in structures]
    table = os.path.join(output_dir, "summary.tsv")
    write_table(rows, table)
    picture = os.path.join(output_dir, "summary.png")
    try:
        write_picture(rows, picture)
    except ImportError:
        warn(f"matplotlib is not installed: {picture} is not drawn")
    failed = sum(1 for r in rows if r["result"] != "ok")
    return table, len(rows), failed
