"""Writes a fuzzer's seeds into seeds/<fuzzer>/, one file a seed, for the seed scripts beside it."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write_seeds(fuzzer, seeds):
    """seeds: file name -> bytes."""
    folder = os.path.join(HERE, "seeds", fuzzer)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)
