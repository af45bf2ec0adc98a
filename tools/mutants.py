#!/usr/bin/env python3
"""Breaks the game's rules one at a time and checks that some test fails: `make mutants`.

Each mutant of the list (tests/mutants/mutants.txt) replaces one exact text of one file. The
runner copies the tree into scratch folders (one per worker, kept between runs so that builds
stay incremental), applies each mutant there, builds the test programs the mutant names, runs
the tests it names, and puts the file back. A mutant is

  KILLED      when a test failed (or hung),
  SURVIVED    when every test passed: a test is missing or too weak,
  STALE       when its text is not found exactly once in the file: the list needs mending,
  UNBUILT     when the mutated tree does not compile: the mutant needs mending,
  EQUIVALENT  when the list explains why it changes nothing the game can show (its text is
              still checked, but it is not built or run).

The exit status is 1 when any mutant survived, is stale or did not build.
"""

import argparse
import os
import queue
import re
import shutil
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIELDS = ("file", "find", "replace", "tests", "equivalent")
TEST_TIMEOUT = 120  # seconds for one test program; a mutant that hangs a test is killed


class Mutant:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.file = None
        self.find = None
        self.replace = None
        self.tests = []
        self.equivalent = None


def parse_list(path):
    """Blocks that start with [name]; each field is `key: value`, and a key given again on the
    next line continues the text of find or replace on a new line."""
    mutants = []
    current = None
    last_key = None
    with open(path, encoding="utf-8") as listing:
        for number, raw in enumerate(listing, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                last_key = None
                continue
            header = re.fullmatch(r"\[([A-Za-z0-9_.-]+)\]", line.strip())
            if header:
                current = Mutant(header.group(1), number)
                mutants.append(current)
                last_key = None
                continue
            key, sep, value = line.partition(":")
            key = key.strip()
            if current is None or not sep or key not in FIELDS:
                sys.exit(f"{path}:{number}: not a field of a mutant: {line}")
            value = value[1:] if value.startswith(" ") else value
            if key in ("find", "replace"):
                old = getattr(current, key)
                if old is not None and last_key != key:
                    sys.exit(f"{path}:{number}: {key} given twice in [{current.name}]")
                setattr(current, key, value if old is None else old + "\n" + value)
            elif key == "tests":
                current.tests += value.split()
            else:
                setattr(current, key, value.strip())
            last_key = key
    names = set()
    for m in mutants:
        if m.name in names:
            sys.exit(f"{path}:{m.line}: the name [{m.name}] is used twice")
        names.add(m.name)
        if m.file is None or m.find is None or m.replace is None:
            sys.exit(f"{path}:{m.line}: [{m.name}] needs file, find and replace")
        if not m.tests and not m.equivalent:
            sys.exit(f"{path}:{m.line}: [{m.name}] needs tests, or a reason it is equivalent")
    return mutants


def program_of(selection):
    return selection.split(":", 1)[0]


def tree_files():
    """The files of the working tree as git sees them: tracked ones and new ones not ignored."""
    out = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=ROOT,
                         check=True, capture_output=True).stdout.decode()
    return sorted(f for f in out.split("\0") if f and os.path.isfile(os.path.join(ROOT, f)))


def sync_tree(files, tree):
    """Copies the files that differ, so unchanged files keep their times and are not rebuilt, and
    removes files that the tree no longer has."""
    manifest = os.path.join(tree, ".mutants-files")
    old = set()
    if os.path.exists(manifest):
        with open(manifest, encoding="utf-8") as f:
            old = set(f.read().split("\0")) - {""}
    for name in files:
        source = os.path.join(ROOT, name)
        target = os.path.join(tree, name)
        with open(source, "rb") as f:
            data = f.read()
        if os.path.exists(target):
            with open(target, "rb") as f:
                if f.read() == data:
                    continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
        shutil.copymode(source, target)
    for name in old - set(files):
        try:
            os.remove(os.path.join(tree, name))
        except FileNotFoundError:
            pass
    with open(manifest, "w", encoding="utf-8") as f:
        f.write("\0".join(files))


class Worker:
    def __init__(self, index, scratch, build_jobs):
        self.dir = os.path.join(scratch, f"worker{index}")
        self.tree = os.path.join(self.dir, "tree")
        self.build = os.path.join(self.dir, "build")
        self.jobs = build_jobs

    def configure(self, files):
        sync_tree(files, self.tree)
        if not os.path.exists(os.path.join(self.build, "CMakeCache.txt")):
            command = ["cmake", "-S", self.tree, "-B", self.build, "-DCARDVALE_TOOLS=OFF",
                       "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS_DEBUG=-O0"]
            if shutil.which("ninja"):
                command += ["-G", "Ninja"]
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)

    def build_programs(self, programs):
        result = subprocess.run(["cmake", "--build", self.build, "-j", str(self.jobs), "--target"]
                                + sorted(programs), capture_output=True, text=True,
                                errors="replace")
        return result.returncode == 0, result.stdout + result.stderr

    def run_test(self, selection):
        """Runs one program, or the tests of a program that the gtest filter names; True when
        every test passed, with the count of tests run."""
        program, _, pattern = selection.partition(":")
        command = [os.path.join(self.build, "tests", program)]
        if pattern:
            command.append("--gtest_filter=" + pattern)
        try:
            result = subprocess.run(command, cwd=self.dir, capture_output=True, text=True,
                                    errors="replace", timeout=TEST_TIMEOUT,
                                    stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            return False, 0, "timed out"
        ran = re.search(r"^\[==========\] (\d+) tests? from .* ran\.", result.stdout, re.M)
        return result.returncode == 0, int(ran.group(1)) if ran else 0, result.stdout[-4000:]

    def try_mutant(self, mutant):
        path = os.path.join(self.tree, mutant.file)
        why = stale_reason(mutant, self.tree)
        if why:
            return "STALE", why
        with open(path, encoding="utf-8", newline="") as f:
            original = f.read()
        if mutant.equivalent:
            return "EQUIVALENT", mutant.equivalent
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(original.replace(mutant.find, mutant.replace))
        try:
            built, log = self.build_programs({program_of(t) for t in mutant.tests})
            if not built:
                return "UNBUILT", log[-2000:]
            for selection in mutant.tests:
                passed, _, _ = self.run_test(selection)
                if not passed:
                    return "KILLED", selection
            return "SURVIVED", " ".join(mutant.tests)
        finally:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(original)


def stale_reason(mutant, root):
    """Why the mutant's text cannot be broken in the tree at root, or None when it can."""
    try:
        with open(os.path.join(root, mutant.file), encoding="utf-8", newline="") as f:
            original = f.read()
    except FileNotFoundError:
        return "no such file"
    count = original.count(mutant.find)
    return None if count == 1 else f"the text is found {count} times"


def check_texts(mutants, listing):
    """The list against the tree: every mutant's text found exactly once in its file."""
    stale = [(m, stale_reason(m, ROOT)) for m in mutants]
    stale = [(m, why) for m, why in stale if why]
    for m, why in stale:
        print(f"{listing}:{m.line}: [{m.name}] {m.file}: {why}")
    if stale:
        print(f"{len(stale)} of {len(mutants)} mutants are stale: mend their text")
        return 1
    print(f"{len(mutants)} mutants, each text found once in its file")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("names", nargs="*", help="run only the mutants of these names")
    parser.add_argument("--list", default=os.path.join(ROOT, "tests", "mutants", "mutants.txt"))
    parser.add_argument("--scratch", default=os.path.join(ROOT, "build-mutants"))
    cores = os.cpu_count() or 2
    parser.add_argument("--workers", type=int, default=max(1, min(4, cores // 3)),
                        help="scratch trees built and tested side by side")
    parser.add_argument("--check", action="store_true",
                        help="only check that each mutant's text is found once in its file")
    args = parser.parse_args()

    mutants = parse_list(args.list)
    if args.check:
        sys.exit(check_texts(mutants, args.list))
    if args.names:
        unknown = set(args.names) - {m.name for m in mutants}
        if unknown:
            sys.exit("no such mutants: " + " ".join(sorted(unknown)))
        mutants = [m for m in mutants if m.name in args.names]
    started = time.monotonic()
    workers = [Worker(i, args.scratch, max(1, cores // args.workers))
               for i in range(max(1, min(args.workers, len(mutants))))]
    files = tree_files()
    selections = sorted({t for m in mutants if not m.equivalent for t in m.tests})
    programs = {program_of(s) for s in selections}

    # Every scratch tree is brought up to date and built whole once, side by side.
    print(f"Building {len(workers)} scratch tree(s) in {args.scratch} ...", flush=True)
    failures = []

    def prepare(worker):
        try:
            worker.configure(files)
            built, log = worker.build_programs(programs | {"cardvale"})
            if not built:
                failures.append(log[-3000:])
        except subprocess.CalledProcessError as error:
            failures.append(str(error))

    threads = [threading.Thread(target=prepare, args=(w,), daemon=True) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if failures:
        sys.exit("The unchanged tree does not build:\n" + failures[0])

    # Without a mutant every test named must pass, and every filter must name some test.
    for selection in selections:
        passed, ran, log = workers[0].run_test(selection)
        if not passed or ran == 0:
            sys.exit(f"Without a mutant, {selection} " + ("fails" if not passed else "runs no test")
                     + ":\n" + log)
    print(f"The unchanged tree passes {len(selections)} test selection(s); "
          f"trying {len(mutants)} mutants ...", flush=True)

    work = queue.Queue()
    for m in mutants:
        work.put(m)
    results = {}
    lock = threading.Lock()

    def serve(worker):
        while True:
            try:
                mutant = work.get_nowait()
            except queue.Empty:
                return
            begun = time.monotonic()
            try:
                verdict, detail = worker.try_mutant(mutant)
            except Exception as error:  # the run goes on; the mutant counts as not built
                verdict, detail = "UNBUILT", f"the runner failed: {error!r}"
            with lock:
                results[mutant.name] = (verdict, detail)
                note = detail if verdict in ("KILLED", "STALE") else ""
                print(f"{verdict:<10} {mutant.name:<44} {time.monotonic() - begun:5.1f} s  {note}",
                      flush=True)

    threads = [threading.Thread(target=serve, args=(w,), daemon=True) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()

    counts = {}
    for verdict, _ in results.values():
        counts[verdict] = counts.get(verdict, 0) + 1
    minutes, seconds = divmod(int(time.monotonic() - started), 60)
    print(f"\n{len(mutants)} mutants in {minutes} min {seconds} s: " +
          ", ".join(f"{counts[v]} {v.lower()}" for v in
                    ("KILLED", "EQUIVALENT", "SURVIVED", "STALE", "UNBUILT") if v in counts))
    bad = [m for m in mutants if results[m.name][0] in ("SURVIVED", "STALE", "UNBUILT")]
    for m in bad:
        verdict, detail = results[m.name]
        print(f"\n{verdict}: [{m.name}] in {m.file}\n  find:    {m.find}\n  replace: {m.replace}")
        print("  " + detail.replace("\n", "\n  "))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
