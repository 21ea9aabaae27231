"""Throw-away Wine prefixes and generated setup scripts for the bench scripts
(bench/syscalls, bench/scale): only what the native host needs, a drive_c with
windows/Start Menu/Programs, the dosdevices/c: link and the programs the
shortcuts point at; no Wine is run."""
import os
import shutil
import subprocess
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PROGRAM_FOLDER = "C:\\Program Files\\Bench Suite"


def default_host():
    for path in (f"{ROOT}/build/bench/tavlek", f"{ROOT}/build/native/tavlek"):
        if os.path.exists(path):
            return path
    return f"{ROOT}/build/bench/tavlek"


def floor_program():
    return f"{ROOT}/build/bench/bench/tavlek-link-floor"


class ScratchPrefix:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="tavlek-bench-")
        self.prefix = os.path.join(self.root, "prefix")
        drive_c = os.path.join(self.prefix, "drive_c")
        self.programs = os.path.join(drive_c, "windows", "Start Menu", "Programs")
        os.makedirs(self.programs)
        os.makedirs(os.path.join(self.prefix, "dosdevices"))
        os.symlink("../drive_c", os.path.join(self.prefix, "dosdevices", "c:"))
        suite = os.path.join(drive_c, "Program Files", "Bench Suite")
        os.makedirs(suite)
        with open(os.path.join(suite, "tool.exe"), "wb") as program:
            program.write(b"MZ")

    def path(self, name):
        return os.path.join(self.root, name)

    def reset_group(self, group, make=True):
        folder = os.path.join(self.programs, group)
        shutil.rmtree(folder, ignore_errors=True)
        if make:
            os.mkdir(folder)
        return folder

    def remove_groups(self):
        for name in os.listdir(self.programs):
            shutil.rmtree(os.path.join(self.programs, name))

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def add_line(group, item):
    return (f'add-item "{group}" "{item}" \'"{PROGRAM_FOLDER}\\tool.exe" /open\' --workdir "{PROGRAM_FOLDER}" '
            f'--icon "{PROGRAM_FOLDER}\\tool.exe" --icon-index 1 --hotkey "ctrl+alt+F5" --show normal')


def write_script(path, lines):
    with open(path, "w") as script:
        script.write("\n".join(lines) + "\n")
    return path


def run_host(host, prefix, *arguments, wrapper=(), check=True):
    return subprocess.run(list(wrapper) + [host, "--prefix", prefix] + list(arguments), check=check,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, stdin=subprocess.DEVNULL)
