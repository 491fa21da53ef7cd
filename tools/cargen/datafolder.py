"""Where the cargen scripts write: the repository's data/ folder, or another folder given with --data (the
check that reruns them writes into a temporary one)."""

import argparse
import json
import os

REPOSITORY_DATA = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "data"))


def data_folder(description):
    """Parses the command line of a cargen script and returns the data folder it writes into."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--data", default=REPOSITORY_DATA,
                        help="the data folder to write into (default: the repository's data/)")
    return parser.parse_args().data


def write_json(path, value):
    """Writes `value` as indented JSON with a final newline, making the folders on the way."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")
