#!/usr/bin/python3
"""The yard page in a real browser against the real program.

Starts `tesvane --serve-yard` on 127.0.0.1 with a temporary SQLite file and
drives the page in headless Chromium at a phone's size, through the page's
own controls: pairing by the printed pairing address, 30 logs typed, 10 more
while the program is stopped (kept on the phone and sent once it is back),
two phones on one order, the kinds of bad input, a refused phone that pairs
again, and a tally started while the program is stopped. Answers lost on the
way are played by marking sent things unsent in the page's storage. What
landed is read from the database file with sqlite3.
"""
import argparse
import json
import os
import re
import select
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request
from decimal import Decimal

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WAIT_S = 30

# Logs with the volumes of the national log rule's worked examples (the
# rule's own test table, tests/rules/tst_volume.cpp): length m, diameter cm
# (whole, as tallied), pieces, line volume m³. Each size comes as a single
# log (its single-piece volume) and with the worked example's count; logs of
# one length follow each other, so the length is typed only when it changes.
WORKED = [
    ("4", "20", "1", "0.1602"), ("4", "20", "3", "0.4806"),
    ("4", "10", "1", "0.0452"), ("4", "10", "5", "0.226"),
    ("4", "20", "1", "0.1602"), ("4", "10", "5", "0.226"),
    ("2", "4", "1", "0.0041"), ("2", "4", "10", "0.041"),
    ("10", "12", "1", "0.219"), ("10", "12", "2", "0.438"),
    ("10", "14", "1", "0.3011"), ("10", "14", "2", "0.6022"),
    ("3.8", "13", "1", "0.0682"), ("3.8", "13", "7", "0.4774"),
    ("12", "30", "1", "1.2442"), ("12", "30", "1", "1.2442"),
    ("10.5", "12", "1", "0.25"), ("10.5", "12", "1", "0.25"),
    ("1.5", "20", "1", "0.0517"), ("1.5", "20", "4", "0.2068"),
    ("1.5", "3", "1", "0.0017"), ("1.5", "3", "1", "0.0017"),
    ("1.99", "20", "1", "0.0702"), ("1.99", "20", "3", "0.2106"),
    ("1.99", "4", "1", "0.004"), ("1.99", "4", "10", "0.04"),
    ("10.01", "12", "1", "0.2316"), ("10.01", "12", "2", "0.4632"),
    ("0.5", "30", "1", "0.0366"), ("0.5", "30", "4", "0.1464"),
]

CUSTOMER = "林海木业"
SPECIES = "落叶松"
PHONE_A = "场地1号手机"
PHONE_B = "场地2号手机"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def has_chinese(text):
    return re.search(r"[\u4e00-\u9fff]", text or "") is not None


class YardServer:
    """The program serving the yard, headless, on one port of 127.0.0.1."""

    def __init__(self, program, database, port):
        self.command = [program, "--database", database, "--serve-yard",
                        "--listen", "127.0.0.1", "--port", str(port)]
        self.process = None
        self.pairing = ""

    def start(self):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        self.process = subprocess.Popen(self.command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True, env=env)
        deadline = time.monotonic() + WAIT_S
        line = ""
        while time.monotonic() < deadline and not line:
            ready, _, _ = select.select([self.process.stdout], [], [], deadline - time.monotonic())
            if ready:
                line = self.process.stdout.readline()
                if not line:
                    break
        if not line.startswith("http://"):
            self.process.kill()
            sys.exit("the yard server printed no pairing address: %r\n%s"
                     % (line, self.process.stderr.read()))
        self.pairing = line.strip()
        return self.pairing

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            code = self.process.wait(timeout=WAIT_S)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            code = "none (killed)"
        check(code == 0, "the yard server stops cleanly on SIGTERM (exit %s)" % code)
        self.process = None

    def kill(self):
        if self.process:
            self.process.kill()
            self.process.wait()


class Phone:
    """One phone: a headless Chromium with its own profile, on the page."""

    def __init__(self, profile):
        self.profile = profile
        self.driver = None
        self.open()

    def open(self):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--window-size=390,844",
                         "--user-data-dir=" + self.profile, "--disable-gpu"):
            options.add_argument(argument)
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        # A desktop window keeps a minimum width; the page gets a phone's
        # screen as the phone would report it.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})

    def quit(self):
        self.driver.quit()

    def go(self, address):
        self.driver.get(address)

    def el(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def shown(self, element_id):
        return self.el(element_id).is_displayed()

    def text(self, element_id):
        return self.el(element_id).text.strip()

    def wait(self, condition, what):
        try:
            WebDriverWait(self.driver, WAIT_S, poll_frequency=0.1).until(lambda d: condition())
            return True
        except TimeoutException:
            return check(False, "%s (page message: %r)" % (what, self.message()))

    def message(self):
        return self.text("msg") if self.shown("msg") else ""

    def fill(self, element_id, text):
        box = self.el(element_id)
        box.clear()
        box.send_keys(text)

    def pair(self, address, device, then="startView"):
        self.go(address)
        self.wait(lambda: self.shown("pairView"), device + ": the pairing view opens")
        self.fill("deviceName", device)
        self.el("pairButton").click()
        self.wait(lambda: self.shown(then), device + ": pairing leads to " + then)

    def local_state(self):
        return json.loads(self.driver.execute_script("return localStorage.getItem('tesvane.yard')") or "{}")

    def start_tally(self, customer, species):
        self.fill("customer", customer)
        self.fill("species", species)
        self.el("startButton").click()
        self.wait(lambda: self.shown("entryView") and self.text("tallyOrder").startswith("单号 "),
                  "the new tally gets its order number")
        return self.text("tallyOrder")[len("单号 "):]

    def set_bundle(self, bundle):
        self.fill("bundle", bundle)
        self.el("bundleButton").click()

    def key(self, key):
        self.driver.find_element(By.CSS_SELECTOR, '#keypad button[data-key="%s"]' % key).click()

    def keys(self, text):
        for ch in text:
            self.key(ch)

    def type_line(self, length, diameter, pieces="1"):
        """Length only when it differs from the one kept; pieces only when not 1."""
        if self.text("valueLength") != length:
            self.el("fieldLength").click()
            self.keys(length)
            self.key("next")
        self.keys(diameter)
        if pieces != "1":
            self.key("next")
            self.keys(pieces)
        self.key("add")

    def waiting(self):
        # Read in one go: the count may change between two WebDriver calls.
        return self.driver.execute_script(
            "const w = document.getElementById('waiting');"
            "return w.hidden ? 0 : Number(document.getElementById('waitingCount').textContent);")

    def totals(self):
        return (self.text("totalLines"), self.text("totalPieces"), self.text("totalVolume"))

    def settled(self, lines):
        """Nothing waiting, and the program's totals count the lines."""
        return self.waiting() == 0 and self.text("totalLines") == str(lines)


class Database:
    def __init__(self, path):
        self.path = path

    def query(self, sql, args=()):
        connection = sqlite3.connect("file:%s?mode=ro" % self.path, uri=True, timeout=10)
        try:
            return connection.execute(sql, args).fetchall()
        finally:
            connection.close()

    def lines(self, order):
        return self.query("SELECT 长, 径, 根, 材积, 捆号 FROM 详单表 WHERE 订单编号 = ? ORDER BY ID", (order,))

    def revoke(self, device):
        connection = sqlite3.connect(self.path, timeout=30)
        try:
            with connection:
                connection.execute("UPDATE 场地手机表 SET 已撤销 = 1 WHERE 名称 = ?", (device,))
        finally:
            connection.close()

    def line_count(self):
        return self.query("SELECT count(*) FROM 详单表")[0][0]

    def header(self, order):
        rows = self.query("SELECT 订单类型, 客户名称, 材种, 检尺日期, 经手人 FROM 码单表 WHERE 检尺码单号 = ?",
                          (order,))
        return rows[0] if rows else None


def number(value):
    """The value as a decimal; None for what is no number (an empty cell)."""
    try:
        return Decimal(str(value)).normalize()
    except ArithmeticError:
        return None


def same_line(row, length, diameter, pieces, volume, bundle):
    return (number(row[0]) == number(length) and number(row[1]) == number(diameter)
            and number(row[2]) == number(pieces) and number(row[3]) == number(volume)
            and (row[4] or "") == bundle)


def api(port, method, path, token=None, body=None):
    """One call made outside the page; returns (status, parsed body)."""
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request("http://127.0.0.1:%d%s" % (port, path), data=data, method=method)
    request.add_header("Content-Type", "application/json")
    if token is not None:
        request.add_header("Authorization", "Bearer " + token)
    try:
        with urllib.request.urlopen(request, timeout=WAIT_S) as response:
            return response.status, json.loads(response.read() or b"{}")
    except urllib.error.HTTPError as error:
        raw = error.read()
        try:
            return error.code, json.loads(raw or b"{}")
        except ValueError:
            return error.code, {}


def pairing_and_thirty_lines(server, phone, db, screenshot):
    address = server.pairing
    phone.pair(address, PHONE_A)
    check("#pair" not in phone.driver.current_url and "pair=" not in phone.driver.current_url,
          "the pairing code leaves the address bar: " + phone.driver.current_url)
    token = phone.local_state().get("token", "")
    check(len(token) >= 22, "the page keeps its token")
    check(token not in phone.driver.current_url, "the token is not in the address bar")
    check(phone.el("date").get_attribute("value") == time.strftime("%Y-%m-%d"), "the date is today's by default")
    check(phone.el("handler").get_attribute("value") == PHONE_A, "the handler is the phone's name")

    order = phone.start_tally(CUSTOMER, SPECIES)
    header = db.header(order)
    check(header is not None and tuple(header) == ("原木订单", CUSTOMER, SPECIES, time.strftime("%Y-%m-%d"), PHONE_A),
          "the tally is an ordinary log order: %r" % (header,))

    expected = []
    for i, (length, diameter, pieces, volume) in enumerate(WORKED):
        bundle = "NZ101" if i < 15 else "NZ102"
        if i in (0, 15):
            phone.set_bundle(bundle)
        phone.type_line(length, diameter, pieces)
        expected.append((length, diameter, pieces, volume, bundle))
        if i == 0:
            check(phone.text("valueLength") == length, "the length stays for the next log")
            check(phone.text("valuePieces") == "1", "the pieces start again at 1")
    phone.wait(lambda: phone.settled(30), "the 30 typed lines reach the program")
    rows = db.lines(order)
    check(len(rows) == 30, "30 lines stored, not %d" % len(rows))
    for row, line in zip(rows, expected):
        check(same_line(row, *line), "line %r stored as %r" % (line, row))
    total = sum(number(line[3]) for line in expected)
    check(number(phone.text("totalVolume")) == total,
          "the page's total volume %s is the sum of the worked volumes %s" % (phone.text("totalVolume"), total))
    newest = phone.driver.find_element(By.CSS_SELECTOR, "#lines li .vol").text
    check(number(newest) == number(expected[-1][3]), "the newest line is at the top with its volume: " + newest)
    check(phone.driver.execute_script("return [innerWidth, innerHeight]") == [390, 844],
          "the page is seen at a phone's 390 x 844")
    phone.driver.save_screenshot(screenshot)
    return order, token


def ten_lines_offline(server, phone, db, order):
    server.stop()
    for length, diameter, pieces, _ in WORKED[:10]:
        phone.type_line(length, diameter, pieces)
    # One bad line among them: once back, the good ones are stored and the
    # bad one is refused on its own.
    phone.type_line("6", "3")
    phone.wait(lambda: phone.waiting() == 11, "11 lines wait while the program is stopped")
    check(phone.text("netState") == "离线", "the page says it is offline")
    phone.quit()                                  # the tab is closed, the phone restarted

    server.start()
    phone.open()
    phone.go("http://127.0.0.1:%d/" % int(re.search(r":(\d+)/", server.pairing).group(1)))
    phone.wait(lambda: phone.shown("entryView") and phone.waiting() == 0,
               "the kept lines are sent when the page is open again")
    phone.wait(lambda: phone.text("totalLines") == "40", "the page counts 40 lines")
    check(db.line_count() == 40, "exactly 40 lines after the restart, not %d" % db.line_count())
    check("长 6 径 3" in phone.message() and has_chinese(phone.message()),
          "the refused offline line is named with the program's message: %r" % phone.message())
    refused = phone.driver.find_elements(By.CSS_SELECTOR, "#lines li.rejected")
    check(len(refused) == 1, "the refused line stays on the phone, marked")

    # An answer lost on the way: the page still thinks its last lines wait.
    # Sent again under their ids, they are not stored twice.
    phone.driver.execute_script("""
        const s = JSON.parse(localStorage.getItem('tesvane.yard'));
        const t = s.tallies[s.current];
        for (const l of t.lines.slice(-5)) if (l.status === 'sent') l.status = 'pending';
        localStorage.setItem('tesvane.yard', JSON.stringify(s));""")
    phone.driver.refresh()
    phone.wait(lambda: phone.shown("entryView") and phone.settled(40), "resent lines settle at 40")
    check(db.line_count() == 40, "lines sent twice are stored once: %d lines" % db.line_count())


def two_phones_on_one_order(server, phone_a, phone_b, db, order):
    phone_b.pair(server.pairing, PHONE_B)
    offered = lambda list_id: [o.get_attribute("value") for o in
                               phone_b.driver.find_elements(By.CSS_SELECTOR, "#%s option" % list_id)]
    phone_b.wait(lambda: CUSTOMER in offered("customerNames") and SPECIES in offered("speciesNames"),
                 "the stored customer and species names are offered")
    phone_b.fill("joinOrder", order)
    phone_b.el("joinButton").click()
    phone_b.wait(lambda: phone_b.shown("entryView") and phone_b.text("totalLines") == "40",
                 "the second phone joins the order and sees its 40 lines")
    for i in range(5):
        length, diameter, pieces, _ = WORKED[i]
        phone_a.type_line(length, diameter, pieces)
        phone_b.type_line(length, diameter, pieces)
    phone_a.wait(lambda: phone_a.waiting() == 0, "the first phone's lines are sent")
    phone_b.wait(lambda: phone_b.waiting() == 0, "the second phone's lines are sent")
    check(len(db.lines(order)) == 50, "both phones' lines land in one order: %d" % len(db.lines(order)))
    for phone in (phone_a, phone_b):
        phone.driver.refresh()
        phone.wait(lambda: phone.shown("entryView") and phone.text("totalLines") == "50",
                   "each phone shows the order's 50 lines")
    # Delete a line of the other phone, then undo this phone's last.
    first_b = phone_a.driver.find_element(By.CSS_SELECTOR, "#lines li.other button.delete")
    first_b.click()
    phone_a.el("undoButton").click()
    phone_a.wait(lambda: phone_a.settled(48), "a deleted line and an undone one leave 48")
    check(len(db.lines(order)) == 48, "deleting and undoing remove two lines: %d" % len(db.lines(order)))


def bad_input(port, phone, db, order, token):
    before = db.line_count()
    # Through the keypad: zero length, zero diameter, below the rule's
    # diameters, zero pieces.
    for length, diameter, pieces in (("0", "20", "1"), ("4", "0", "1"), ("6", "3", "1"), ("4", "20", "0")):
        phone.type_line(length, diameter, pieces)
        label = "长 %s 径 %s 根 %s" % (length, diameter, pieces)
        phone.wait(lambda: phone.message().startswith(label) and phone.waiting() == 0,
                   "the page names the bad line %s with the program's message" % label)
        check(has_chinese(phone.message()[len(label):]), "a Chinese message for " + label)
        check(db.line_count() == before, "nothing written for " + label)
    phone.keys("2.")
    check("整数" in phone.message() and phone.text("valueDiameter") == "2",
          "the diameter takes no decimal point, as at the desk: %r" % phone.message())
    phone.key("clear")
    phone.type_line("4", "20")
    phone.wait(lambda: phone.waiting() == 0, "a good line after bad ones is sent")
    check(db.line_count() == before + 1, "a good line after bad ones is stored")
    before += 1

    # What the keypad cannot type, sent the page's way: each kind refused
    # with a Chinese message, and a good line beside it not written either.
    good = {"id": "a1" * 16, "length": "4", "diameter": "20", "pieces": 1}
    for i, bad in enumerate(({"length": "abc"}, {"length": "-4"}, {"diameter": "1e999"},
                             {"diameter": "12.5"}, {"pieces": 2.5}, {"pieces": -1})):
        line = dict(good, id="b%031d" % i, **bad)
        status, body = api(port, "POST", "/api/tallies/%s/lines" % order, token, {"lines": [good, line]})
        text = json.dumps(body, ensure_ascii=False)
        check(status == 422 and has_chinese(text), "%r refused with a Chinese message: %s %s" % (bad, status, text))
    check(db.line_count() == before, "nothing of a refused request written")


def refused_phones(port, server, phone, db, order, token):
    before = db.line_count()
    line = {"lines": [{"id": "c" * 32, "length": "4", "diameter": "20", "pieces": 1}]}
    for name, bearer in (("no token", None), ("a made-up token", "0" * 32)):
        status, _ = api(port, "POST", "/api/tallies/%s/lines" % order, bearer, line)
        check(status == 401, "%s gets 401, not %s" % (name, status))
    status, _ = api(port, "GET", "/api/tallies/%s" % order)
    check(status == 401, "reading without a token gets 401, not %s" % status)
    check(db.line_count() == before, "nothing written without a valid token")

    # Revoked as the desk's window does it, through another connection.
    db.revoke(PHONE_A)
    status, _ = api(port, "POST", "/api/tallies/%s/lines" % order, token, line)
    check(status == 401, "a revoked phone's token gets 401 at once, not %s" % status)
    phone.type_line("4", "20", "3")
    phone.wait(lambda: phone.shown("unpairedView") and "撤销" in phone.message(),
               "the revoked phone is told to pair again")
    check(db.line_count() == before, "nothing written by a revoked phone")
    waiting = [l for l in phone.local_state()["tallies"].values() for l in l["lines"] if l["status"] == "pending"]
    check(len(waiting) == 1, "the line typed on the revoked phone is kept on it")

    # Paired anew, the phone sends what it kept.
    server.stop()
    server.start()
    phone.pair(server.pairing, PHONE_A, then="entryView")
    phone.wait(lambda: phone.waiting() == 0, "the kept line is sent after pairing again")
    check(db.line_count() == before + 1, "the kept line is stored once after pairing again")


def tally_started_offline(server, phone, db):
    customer = "远山木材"
    server.stop()
    phone.el("switchButton").click()
    phone.wait(lambda: phone.shown("startView"), "换单 opens the tally start")
    phone.fill("customer", customer)
    phone.fill("species", "樟子松")
    phone.el("startButton").click()
    phone.wait(lambda: phone.shown("entryView") and phone.text("tallyOrder") == "新码单（待发送）",
               "a tally started offline waits for its number")
    phone.type_line("4", "20", "3")
    phone.type_line("4", "10", "5")
    phone.wait(lambda: phone.waiting() == 2, "its lines wait on the phone")

    server.start()
    phone.driver.refresh()
    phone.wait(lambda: phone.text("tallyOrder").startswith("单号 ") and phone.settled(2),
               "the tally and its lines are sent once the program is back")
    order = phone.text("tallyOrder")[len("单号 "):]
    # The answers lost on the way: the phone sends the tally and its lines
    # again under the same ids.
    phone.driver.execute_script("""
        const s = JSON.parse(localStorage.getItem('tesvane.yard'));
        const t = s.tallies[s.current];
        t.order = '';
        for (const l of t.lines) l.status = 'pending';
        localStorage.setItem('tesvane.yard', JSON.stringify(s));""")
    phone.driver.refresh()
    phone.wait(lambda: phone.text("tallyOrder") == "单号 " + order and phone.settled(2),
               "sent again, the tally keeps its order")
    orders = db.query("SELECT 检尺码单号 FROM 码单表 WHERE 客户名称 = ?", (customer,))
    check(orders == [(order,)], "one order for the tally started offline: %r" % orders)
    rows = db.lines(order)
    check(len(rows) == 2 and same_line(rows[0], "4", "20", "3", "0.4806", "")
          and same_line(rows[1], "4", "10", "5", "0.226", ""),
          "the offline tally's lines stored once: %r" % rows)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--screenshot", required=True)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="tesvane-yard-")
    db = Database(os.path.join(work, "orders.db"))
    port = free_port()
    server = YardServer(os.path.join(args.build_dir, "tesvane"), db.path, port)
    phones = []
    try:
        server.start()
        phone_a = Phone(os.path.join(work, "phone-a"))
        phones.append(phone_a)
        order, token = pairing_and_thirty_lines(server, phone_a, db, args.screenshot)
        ten_lines_offline(server, phone_a, db, order)
        phone_b = Phone(os.path.join(work, "phone-b"))
        phones.append(phone_b)
        two_phones_on_one_order(server, phone_a, phone_b, db, order)
        bad_input(port, phone_b, db, order, phone_b.local_state().get("token", ""))
        refused_phones(port, server, phone_a, db, order, token)
        tally_started_offline(server, phone_b, db)
        server.stop()
    finally:
        for phone in phones:
            try:
                phone.quit()
            except Exception:  # the browser may be gone already
                pass
        server.kill()
        shutil.rmtree(work, ignore_errors=True)

    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
