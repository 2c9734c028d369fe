"""The structure files of a batch and the names of their outputs.

An input is either a directory, whose files matching the patterns are taken, or a
text file listing one structure per line. Every input gets a stem (its file name
without the format extension and without ".gz") that names its log and status files,
and an output name (its file name without ".gz"): hapsel writes mmCIF for mmCIF
input and PDB for PDB input, never gzip.
"""

import fnmatch
import os
import sys


class InputError(Exception):
    """A batch that cannot be run as configured."""


class Structure:
    """One input file and the names of what the workflow makes from it."""

    def __init__(self, path):
        self.path = path
        name = os.path.basename(path)
        self.output_name = name[:-3] if name.endswith(".gz") else name
        self.stem, dot, fmt = self.output_name.rpartition(".")
        if not dot or not self.stem or not fmt:
            raise InputError(f"{path}: the file name has no format extension "
                             "(such as .pdb, .ent or .cif)")
        self.format = fmt


def _matches(name, patterns):
    return any(fnmatch.fnmatchcase(name, p) for p in patterns)


def _warn(message):
    print(f"hapsel workflow: {message}", file=sys.stderr)


def _scan_directory(directory, patterns, recursive):
    paths = []
    for root, dirs, files in os.walk(directory):
        dirs.sort()
        if not recursive:
            dirs.clear()
        for name in sorted(files):
            if not _matches(name, patterns):
                continue
            path = os.path.join(root, name)
            if not os.path.exists(path):
                _warn(f"skipping {path}: a link to nothing")
                continue
            paths.append(path)
    return paths


def _read_list(list_file, patterns):
    base = os.path.dirname(list_file)
    paths = []
    unmatched = []
    with open(list_file, encoding="utf-8") as f:
        for line in f:
            entry = line.strip()
            if not entry or entry.startswith("#"):
                continue
            path = entry if os.path.isabs(entry) else os.path.join(base, entry)
            if not _matches(os.path.basename(path), patterns):
                unmatched.append(entry)
            paths.append(path)
    if unmatched:
        raise InputError(f"{list_file}: entries matching none of the patterns "
                         f"{', '.join(patterns)}: {', '.join(unmatched[:10])}"
                         + (" ..." if len(unmatched) > 10 else ""))
    return paths


def collect(source, patterns, recursive, output_dir):
    """The structures of the batch, in file-name order for a directory and in list
    order for a list file. Two inputs with the same stem, or an input that its
    output would overwrite, are errors: nothing is run."""
    if not patterns:
        raise InputError("no file patterns are configured")
    if os.path.isdir(source):
        paths = _scan_directory(source, patterns, recursive)
    elif os.path.isfile(source):
        paths = _read_list(source, patterns)
    else:
        raise InputError(f"{source}: the input is neither a directory nor a list file")

    structures = [Structure(p) for p in paths]
    by_stem = {}
    for s in structures:
        by_stem.setdefault(s.stem, []).append(s.path)
    clashes = [paths for paths in by_stem.values() if len(paths) > 1]
    if clashes:
        raise InputError("inputs whose outputs would have the same name: "
                         + "; ".join(" and ".join(c) for c in clashes[:10]))

    out = os.path.realpath(output_dir)
    for s in structures:
        if os.path.realpath(os.path.dirname(s.path)) == out:
            raise InputError(f"{s.path}: an input may not lie in the output directory {output_dir}")
    return structures
