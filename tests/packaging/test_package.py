#!/usr/bin/env python3
"""The Debian package, checked from the outside.

Makes the package with cpack from an existing build folder, reads its control
fields and file list back with dpkg-deb, validates the menu entry and the
AppStream file it ships, and runs the unpacked program as an installed one
(its database in the user's data folder). As root, and only when no tesvane
package is installed already, it installs the package with apt-get, exports
a tally sheet with /usr/bin/tesvane and removes the package again.
"""
import argparse
import contextlib
import fcntl
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

APP_ID = "org.tesvane.tesvane"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
# Loaded at run time, so dpkg-shlibdeps cannot see them.
RUNTIME_DEPENDS = ("libqt6sql6-sqlite", "fonts-wqy-microhei", "qt6-translations-l10n")
# Linked in: their presence shows that dpkg-shlibdeps ran.
LINKED_DEPENDS = ("libc6", "libqt6core6", "libqt6widgets6", "libqt6sql6", "libqt6printsupport6",
                  "libqt6network6", "libssl3")
ORDER = "YM20261213090000123"
CUSTOMER = "林海木业"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def run(command, **kwargs):
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("text", True)
    kwargs.setdefault("timeout", 300)
    return subprocess.run(command, **kwargs)


def must(command, **kwargs):
    result = run(command, **kwargs)
    if result.returncode != 0:
        sys.exit("command failed (%d): %s\n%s%s" % (result.returncode, " ".join(command),
                                                   result.stdout, result.stderr))
    return result


def expected_files(prefix="./usr"):
    files = {"/bin/tesvane", "/bin/tesvane-calc",
             "/share/applications/%s.desktop" % APP_ID,
             "/share/metainfo/%s.metainfo.xml" % APP_ID,
             "/share/icons/hicolor/scalable/apps/%s.svg" % APP_ID}
    files |= {"/share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in ICON_SIZES}
    return {prefix + f for f in files}


def program_env(home):
    env = dict(os.environ)
    env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), QT_QPA_PLATFORM="offscreen")
    return env


def has_schema(path):
    if not os.path.isfile(path):
        return False
    try:
        # Read-only: connecting must not make the file the program is about to create.
        with contextlib.closing(sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=5)) as db:
            names = {row[0] for row in db.execute("SELECT name FROM sqlite_master")}
        return {"码单表", "详单表", "单价表", "系统表"} <= names
    except sqlite3.Error:
        return False


def start_window_until_database(program, arguments, database, env, cwd):
    """Starts the program with its window (offscreen), waits until it has
    made the database with its tables, and ends it."""
    process = subprocess.Popen([program] + arguments, env=env, cwd=cwd,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        deadline = time.monotonic() + 60
        while not has_schema(database):
            if process.poll() is not None or time.monotonic() > deadline:
                out, err = process.communicate(timeout=5) if process.poll() is not None else ("", "")
                return check(False, "%s made no database at %s (exit %s) %s" % (
                    program, database, process.returncode, err))
            time.sleep(0.2)
    finally:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            process.wait(timeout=30)
    return True


def add_order(database):
    with contextlib.closing(sqlite3.connect(database, timeout=5)) as db:
        db.execute("INSERT INTO 码单表 (订单类型, 检尺码单号, 客户名称, 检尺日期, 经手人, 材种, 根数, 材积, 价值)"
                   " VALUES ('原木订单', ?, ?, '2026-12-13', '张三', '樟子松', 3, 0.4806, 576.72)",
                   (ORDER, CUSTOMER))
        db.execute("INSERT INTO 详单表 (订单编号, 材种, 长, 径, 根, 材积, 单价, 价值)"
                   " VALUES (?, '樟子松', 6, 30, 3, 0.4806, 1200, 576.72)", (ORDER,))
        db.commit()


def export_sheet(program, arguments, output, env, cwd):
    result = run([program] + arguments + ["--export-sheet", ORDER, "--output", output],
                 env=env, cwd=cwd)
    if not check(result.returncode == 0, "export by %s failed: %s" % (program, result.stderr)):
        return
    text = re.sub(r"\s+", "", must(["pdftotext", output, "-"]).stdout)
    check(all(part in text for part in (ORDER, CUSTOMER, "樟子松", "0.4806", "576.72")),
          "the exported sheet lacks the order: " + text[:300])


def check_control(deb, version, arch):
    fields = {}
    for line in must(["dpkg-deb", "-f", deb]).stdout.splitlines():
        if ":" in line and not line.startswith(" "):
            key, value = line.split(":", 1)
            fields[key] = value.strip()
    check(fields.get("Package") == "tesvane", "Package: %r" % fields.get("Package"))
    check(fields.get("Version") == version, "Version: %r" % fields.get("Version"))
    check(fields.get("Architecture") == arch, "Architecture: %r" % fields.get("Architecture"))
    check(fields.get("Maintainer"), "no Maintainer")
    depends = {re.split(r"[\s(]", d.strip())[0] for d in fields.get("Depends", "").split(",")}
    for package in RUNTIME_DEPENDS + LINKED_DEPENDS:
        check(package in depends, "Depends lacks %s: %s" % (package, fields.get("Depends")))
    check("libqt6sql6-psql" not in depends, "the server driver is a suggestion, not a need")


def check_contents(deb):
    listing = must(["dpkg-deb", "-c", deb]).stdout.splitlines()
    files = {}
    for line in listing:
        parts = line.split()
        if parts and not parts[0].startswith("d"):
            files[parts[-1]] = (parts[0], parts[1])
    check(set(files) == expected_files(),
          "package files differ: extra %s, missing %s" % (sorted(set(files) - expected_files()),
                                                         sorted(expected_files() - set(files))))
    for path, (mode, owner) in files.items():
        check(owner == "root/root", "%s owned by %s" % (path, owner))
        executable = path.startswith("./usr/bin/")
        check(mode == ("-rwxr-xr-x" if executable else "-rw-r--r--"), "%s has mode %s" % (path, mode))
    return files


def check_unpacked(root, build_dir, version, work):
    applications = os.path.join(root, "usr/share/applications/%s.desktop" % APP_ID)
    metainfo = os.path.join(root, "usr/share/metainfo/%s.metainfo.xml" % APP_ID)
    result = run(["desktop-file-validate", applications])
    check(result.returncode == 0 and not result.stdout.strip(),
          "desktop-file-validate: " + result.stdout + result.stderr)
    result = run(["appstreamcli", "validate", "--no-net", metainfo])
    check(result.returncode == 0, "appstreamcli validate: " + result.stdout + result.stderr)
    with open(applications, encoding="utf-8") as f:
        entry = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
    check(entry.get("Name") == "Tesvane", "Name=%r" % entry.get("Name"))
    check(entry.get("Name[zh_CN]") == "Tesvane 木材检尺码单", "Name[zh_CN]=%r" % entry.get("Name[zh_CN]"))
    check(entry.get("Categories") == "Office;Finance;", "Categories=%r" % entry.get("Categories"))
    check(entry.get("Exec", "").split()[0] == "tesvane", "Exec=%r" % entry.get("Exec"))
    check(entry.get("Icon") == APP_ID, "Icon=%r" % entry.get("Icon"))
    with open(metainfo, encoding="utf-8") as f:
        meta = f.read()
    check(re.search(r'<summary xml:lang="zh_CN">[^<]+</summary>', meta) is not None, "no Chinese summary")
    check(re.search(r"<summary>[^<]+</summary>", meta) is not None, "no English summary")
    check(re.search(r"<screenshot[ >].*?<image>https://[^<]+</image>", meta, re.S) is not None,
          "no screenshot")
    for size in ICON_SIZES:
        with open(os.path.join(root, "usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID)),
                  "rb") as f:
            header = f.read(24)
        check(header[:8] == b"\x89PNG\r\n\x1a\n"
              and int.from_bytes(header[16:20], "big") == size
              and int.from_bytes(header[20:24], "big") == size, "icon %d is not a %dx%d PNG" % (size, size, size))

    program = os.path.join(root, "usr/bin/tesvane")
    sections = must(["readelf", "-S", program]).stdout
    check(".debug_info" not in sections, "the packaged program is not stripped")
    out = must([program, "--version"]).stdout.strip()
    check(out == "tesvane " + version, "--version says %r" % out)

    # Unpacked, the program sits in an installed layout: its data go to the
    # user's data folder, not to the folder it is started in.
    home = os.path.join(work, "home")
    cwd = os.path.join(work, "cwd")
    os.makedirs(cwd)
    env = program_env(home)
    database = os.path.join(home, "data", "Tesvane", "db.sqlite")
    help_text = re.sub(r"\s+", "", must([program, "--help"], env=env).stdout)
    check("（默认：%s）" % database in help_text, "--help does not name %s: %s" % (database, help_text))
    built_help = must([os.path.join(build_dir, "tesvane"), "--help"], env=env).stdout
    check("默认：当前文件夹中的db.sqlite" in re.sub(r"\s+", "", built_help),
          "the built program's --help: " + built_help)
    if start_window_until_database(program, [], database, env, cwd):
        add_order(database)
        export_sheet(program, [], os.path.join(work, "unpacked.pdf"), env, cwd)
    check(os.listdir(cwd) == [], "files written into the current folder: %s" % os.listdir(cwd))

    # The package manager owns the installed files: no update of its own.
    result = run([program, "--config", os.path.join(work, "update.ini"), "--update"], env=env)
    check(result.returncode == 1 and "软件包管理器" in result.stdout,
          "--update of the installed program: %d %s" % (result.returncode, result.stdout))
    check(not os.path.exists(os.path.join(root, "usr/bin/update")), "--update wrote beside the program")


def package_installed():
    result = run(["dpkg-query", "-W", "-f=${Status}", "tesvane"])
    return result.returncode == 0 and "installed" in result.stdout.split()


def install_run_remove(deb, files, version, work):
    apt = ["apt-get", "-y", "--no-install-recommends", "-o", "DPkg::Lock::Timeout=300"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    # One package test at a time on this machine.
    with open("/tmp/tesvane-package-test.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if package_installed():
            print("SKIP install: a tesvane package is installed already; left alone", flush=True)
            return
        must(apt + ["install", os.path.abspath(deb)], env=env, timeout=600)
        home = os.path.join(work, "root-home")
        cwd = os.path.join(work, "root-cwd")
        os.makedirs(cwd)
        user_env = program_env(home)
        database = os.path.join(work, "x.sqlite")
        user_database = os.path.join(home, "data", "Tesvane", "db.sqlite")
        try:
            out = run(["/usr/bin/tesvane", "--version"]).stdout.strip()
            check(out == "tesvane " + version, "/usr/bin/tesvane --version says %r" % out)
            for path in files:
                check(os.path.isfile(path[1:]), "not installed: " + path[1:])
            if start_window_until_database("/usr/bin/tesvane", ["--database", database], database,
                                           user_env, cwd):
                add_order(database)
                export_sheet("/usr/bin/tesvane", ["--database", database],
                             os.path.join(work, "installed.pdf"), user_env, cwd)
            # Started as from the menu: the data go to the user's data folder.
            start_window_until_database("/usr/bin/tesvane", [], user_database, user_env, cwd)
        finally:
            must(apt + ["remove", "tesvane"], env=env, timeout=600)
        for path in files:
            check(not os.path.exists(path[1:]), "left after removal: " + path[1:])
        check(os.path.isfile(database) and has_schema(database), "removal touched the user's database")
        check(has_schema(user_database), "removal touched the user's data folder")
        # Nothing is left for a purge (no configuration files); it must be a no-op.
        must(["dpkg", "--purge", "tesvane"], env=env)
        check(not package_installed(), "tesvane still known to dpkg after removal")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()

    for tool in ("dpkg-deb", "dpkg-shlibdeps", "desktop-file-validate", "appstreamcli", "readelf",
                 "pdftotext"):
        if shutil.which(tool) is None:
            sys.exit("missing tool %s: run scripts/install-deps.sh" % tool)
    arch = must(["dpkg", "--print-architecture"]).stdout.strip()

    with tempfile.TemporaryDirectory(prefix="tesvane-package-") as work:
        out = os.path.join(work, "out")
        must([args.cpack, "--config", os.path.join(args.build_dir, "CPackConfig.cmake"), "-B", out],
             cwd=args.build_dir, timeout=600)
        deb = os.path.join(out, "tesvane_%s_%s.deb" % (args.version, arch))
        if not os.path.isfile(deb):
            sys.exit("cpack wrote no %s: %s" % (deb, os.listdir(out)))
        check_control(deb, args.version, arch)
        files = check_contents(deb)
        root = os.path.join(work, "root")
        must(["dpkg-deb", "-x", deb, root])
        check_unpacked(root, args.build_dir, args.version, work)

        if os.geteuid() == 0 and shutil.which("apt-get"):
            install_run_remove(deb, files, args.version, work)
        else:
            print("SKIP install: needs root and apt-get", flush=True)

    if failures:
        sys.exit("%d check(s) failed" % len(failures))
    print("package checks passed")


if __name__ == "__main__":
    main()
