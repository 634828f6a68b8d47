#!/usr/bin/env bash
# Prints the PYTHONPATH of the tests and of the scripts that run Python: the folders of
# tests/python-path.txt under the tree's root, joined by ":".
#   PYTHONPATH=$(bash scripts/python-path.sh) pytest-3 -p rig.plugin tests/e2e/drive.py ...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
grep -v '^#' "$root/tests/python-path.txt" | sed "s|^|$root/|" | paste -sd:
