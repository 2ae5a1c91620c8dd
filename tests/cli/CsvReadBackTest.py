"""tallyscope-report --csv as a script reads it: Python's csv module gets back every name as
it was, commas, quotes and letters beyond ASCII included.

Usage: CsvReadBackTest.py PROGRAM SAMPLES_DIR WORK_DIR
"""
import csv
import io
import os
import shutil
import subprocess
import sys

program, samples, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

# Copies of the samples under names a spreadsheet or a shell would trip over.
names = {
    "atl2.mek": 'atl2, "refit" 2.mek',
    "tbr1.mek": "tbr1 Café;=x.mek",
    "jen1.mek": "jen1.mek",
}
paths = []
for sample, name in names.items():
    path = os.path.join(work, name)
    shutil.copyfile(os.path.join(samples, sample), path)
    paths.append(path)
gone = os.path.join(work, "gone.mek")

run = subprocess.run([program, "--csv", *paths, gone], capture_output=True)
assert run.returncode == 1, run
assert run.stderr == b"", run.stderr
rows = list(csv.DictReader(io.StringIO(run.stdout.decode("utf-8"), newline="")))

assert [row["file"] for row in rows] == paths + [gone], rows
atlas, wolf, jenner, missing = rows
assert atlas["variant"] == "Atlas AS7-D Gauss refit", atlas
assert atlas["weapons"] == "GAUSS, LRM20, SRM6, 4\u00d7MLAS", atlas
assert atlas["verdict"] == "over the tonnage by 1.0 tons, 14 criticals unused", atlas
assert (atlas["freeTons"], atlas["notes"], atlas["worstNote"]) == ("-1.0", "1", "breaks-rule"), atlas
assert wolf["chassis"] == "TIMBER WOLF" and wolf["engineType"] == "xl", wolf
assert wolf["weapons"] == "2\u00d7cerLLAS, 2\u00d7cerMLAS, cMPLAS, 2\u00d7cLRM20, 2\u00d7cMGun", wolf
assert (jenner["jump"], jenner["run"]) == ("5", "11"), jenner
assert missing["reason"] == "no such file" and missing["tonnage"] == "", missing
print("read back", len(rows), "rows")
