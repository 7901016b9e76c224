#!/usr/bin/python3
"""The report page in a real browser: headless Chromium opens pages that
counterpoint-report wrote and is used as a person would use them.

usage: browser_test.py COUNTERPOINT RENDER REPORT WORK_DIR [--screenshot PNG]

Needs Debian's chromium, chromium-driver and python3-selenium (run with
/usr/bin/python3). Prints the load time of a page of 20,000 rows a table.
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select
from selenium.webdriver.support.ui import WebDriverWait

LOAD_LIMIT_MS = 1000
PARTS = ["Soprano", "Alto", "Tenor", "Bass", "Violin", "Viola"]
# The start intervals at which a passage can begin: no second, tritone or seventh.
CONSONANT_STARTS = ["P1 (unison)", "m3 above", "M3 above", "P4 above", "P5 above", "m6 above", "M6 above", "P8 above"]
WIDTHS = [1280, 1920]


def walks(count, notes, seed):
    """Melodies as random walks of small steps, the same on every machine."""
    state = seed
    steps = [-2, -1, 1, 2, 0, 3, -3, 4, -4, 5, -5, 7, -7, 12]
    melodies = []
    for _ in range(count):
        pitch, melody = 60, []
        for _ in range(notes):
            melody.append(pitch)
            state = (state * 1103515245 + 12345) % 2**31
            pitch += steps[(state >> 16) % len(steps)]
        melodies.append(melody)
    return "[" + ",".join("[" + ",".join(map(str, m)) + "]" for m in melodies) + "]"


def listing(counterpoint, melodies, min_length):
    """The records counterpoint lists: (two-part, three-part) as tuples."""
    run = subprocess.run([counterpoint], input=f"{melodies}\n{min_length}\n\n", capture_output=True, text=True,
                         check=True)
    lines = run.stdout.splitlines()
    records = lambda line: [tuple(map(int, r.split(","))) for r in re.findall(r"\(([-0-9,]+)\)", line)]
    return records(lines[lines.index("2-Part Counterpoints:") + 1]), records(lines[lines.index("3-Part Counterpoints:") + 1])


def write_report(report, work, name, melodies, min_length, *extra):
    melody_file = os.path.join(work, name + ".txt")
    with open(melody_file, "w") as f:
        f.write(melodies + "\n")
    page = os.path.join(work, name + ".html")
    subprocess.run([report, "--melodies-file", melody_file, "--min-length", str(min_length), "--out", page,
                    "--force", *extra], check=True, capture_output=True)
    return page


def browser():
    options = Options()
    arguments = ["--headless=new", "--disable-gpu", "--disable-dev-shm-usage",
                 "--autoplay-policy=no-user-gesture-required", "--window-size=1400,1100"]
    # Chromium will not start as root with its sandbox on; any other user keeps it.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        arguments.append("--no-sandbox")
    for argument in arguments:
        options.add_argument(argument)
    options.binary_location = "/usr/bin/chromium"
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, condition, what):
        print(("ok     " if condition else "FAILED ") + what)
        if not condition:
            self.count += 1


def click(driver, target):
    """Clicks an element (or the first matching a CSS selector) brought to the foot of the window, clear of the
    passage's panel that stays at its top."""
    element = driver.find_element(By.CSS_SELECTOR, target) if isinstance(target, str) else target
    driver.execute_script("arguments[0].scrollIntoView({block: 'end'})", element)
    element.click()


def status_text(driver, element_id, timeout=10):
    """The text a status line settles on: the clipboard answers a copy asynchronously."""
    try:
        WebDriverWait(driver, timeout).until(lambda d: d.find_element(By.ID, element_id).text != "")
    except TimeoutException:
        pass
    return driver.find_element(By.ID, element_id).text


def rows_text(driver, table):
    return driver.execute_script(
        f"return Array.from(document.querySelectorAll('#{table} tbody tr'), (row) => Array.from(row.cells,"
        " (cell) => cell.innerText.trim()))")


def note_boxes(driver):
    return driver.execute_script(
        "return document.querySelectorAll('#roll rect[stroke-opacity=\"0.35\"]').length")


def page_records(driver):
    """The head records of the page's rows by their number of voices, read by the names of their columns."""
    data = driver.execute_script("return JSON.parse(document.getElementById('report-data').textContent)")
    records = {}
    for kind, table in ((2, "twoPart"), (3, "threePart")):
        rows = (dict(zip(data[table + "Columns"], row)) for row in data[table])
        records[kind] = [tuple(row[name] for name in data[table + "Record"]) for row in rows]
    return records


def records_of_rows(driver, kind):
    """Every record the rows of a table stand for, as the page expands them, as tuples."""
    count = driver.execute_script(f"return JSON.parse(document.getElementById('report-data').textContent)"
                                  f".{'twoPart' if kind == 2 else 'threePart'}.length")
    texts = driver.execute_script(
        f"return Array.from({{length: {count}}}, (_, i) => window.__report.recordsOf({kind}, i)).flat()")
    return [tuple(map(int, text.strip("()").split(","))) for text in texts]


def check_picture(driver, melodies, render, work, records, kind, index, failures, *legend):
    """The page's picture of a row equals counterpoint-render's (given the page's legend); returns it."""
    fields = records[kind][index]
    stem = os.path.join(work, f"row-{kind}-{index}")
    subprocess.run([render, "--melodies", melodies, *legend, "--record", "(" + ",".join(map(str, fields)) + ")",
                    "--out", stem, "--force"], check=True, capture_output=True)
    with open(stem + ".svg") as f:
        expected = f.read()
    drawn = driver.execute_script(f"return window.__report.svgOf({kind}, {index})")
    failures.check(drawn == expected, f"the picture of {kind}-part row {index + 1} {fields} equals counterpoint-render's")
    return drawn


def use_the_page(driver, page, melodies, min_length, counterpoint, render, work, failures):
    two, three = listing(counterpoint, melodies, min_length)
    driver.get("file://" + page)
    failures.check(driver.execute_script("return performance.getEntriesByType('resource').length") == 0,
                   "the page fetches nothing")
    failures.check(not any(driver.find_element(By.ID, name).is_displayed() for name in ("play", "stop", "copy", "command")),
                   "Play, Stop, Copy and the command are not shown before a row is chosen")
    summary = driver.find_element(By.ID, "summary").text
    failures.check(f"{len(two):,} two-part results in" in summary and f"{len(three):,} three-part results in" in summary,
                   f"the header counts {len(two)} and {len(three)} results: {summary!r}")
    rows = len(page_records(driver)[2])
    failures.check(driver.find_element(By.ID, "two-count").text == f"{len(two):,} results in {rows:,} passages.",
                   "the two-part count")
    failures.check(sorted(records_of_rows(driver, 2)) == sorted(two) and
                   sorted(records_of_rows(driver, 3)) == sorted(three),
                   "the rows with their octaves and later starts are the listed records, each once")
    records = page_records(driver)

    # A row's later starts open below it, as many as the row counts.
    later = driver.find_elements(By.CSS_SELECTOR, "#two-table button.later")
    if later:
        counted = int(later[0].text.split()[1].replace(",", ""))
        click(driver, later[0])
        opened = driver.find_element(By.CSS_SELECTOR, "#two-table tr.later-starts").text
        failures.check(opened.count("(") == counted, f"the {counted} later starts of a row open below it: {opened!r}")
        click(driver, "#two-table button.later")
        failures.check(not driver.find_elements(By.CSS_SELECTOR, "#two-table tr.later-starts"), "and close again")

    # A click on the matrix cell of the pair with the most results shows that pair only.
    pairs = {}
    for record in two:
        pairs[record[:2]] = pairs.get(record[:2], 0) + 1
    (first, second), count = max(pairs.items(), key=lambda item: item[1])
    x, y = driver.execute_script(f"return window.__report.cellCenter({first}, {second})")
    canvas = driver.find_element(By.ID, "matrix")
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", canvas)
    ActionChains(driver).move_to_element_with_offset(
        canvas, x - canvas.size["width"] / 2, y - canvas.size["height"] / 2).click().perform()
    count_text = driver.find_element(By.ID, "two-count").text
    failures.check(count_text.startswith(f"This pair: {count:,} results in "),
                   f"the pair ({first},{second}) filters: {count_text!r}")
    shown = rows_text(driver, "two-table")
    failures.check(0 < len(shown) <= 50 and all(
        r[1].startswith(f"melody {first}, note") and r[2].startswith(f"melody {second}, note") for r in shown),
        "every row shown is of that pair")
    driver.find_element(By.ID, "clear-filters").click()

    # The best three-part row: its picture and its sound.
    click(driver, "#three-table tbody tr")
    row = driver.execute_script("return JSON.parse(document.getElementById('report-data').textContent).threePart[0]")
    length = min(row[9:12])
    failures.check(note_boxes(driver) == 3 * length, f"the piano roll shows {3 * length} notes")
    end = driver.find_element(By.ID, "passage-end")
    failures.check(end.is_displayed() and re.match(r"(Next step forbidden: voices \d and \d: |End of the passage: melody )",
                                                    end.text) is not None, f"the panel says why it ends: {end.text!r}")
    click(driver, "#play")
    failures.check(driver.execute_script("return window.__scheduled") == 3 * length, "Play schedules every note")
    click(driver, "#stop")
    command = driver.find_element(By.ID, "command").text
    failures.check(f"--record '({','.join(map(str, row[1:9]))})'" in command, "the render command names the record")

    # Keyboard: down to the next row, Space plays it and stops it; after a click on Copy, Space plays instead of
    # copying again.
    body = driver.find_element(By.TAG_NAME, "body")
    body.send_keys(Keys.ARROW_DOWN)
    failures.check(", rank 2: " in driver.find_element(By.ID, "detail-title").text, "the down arrow moves on")
    second_row = driver.execute_script(
        "return JSON.parse(document.getElementById('report-data').textContent).threePart[1]")
    body.send_keys(Keys.SPACE)
    failures.check(driver.execute_script("return window.__scheduled") == 3 * min(second_row[9:12]) and
                   driver.find_element(By.ID, "playhead").is_displayed(), "Space plays it")
    body.send_keys(Keys.SPACE)
    failures.check(not driver.find_element(By.ID, "playhead").is_displayed(), "and Space again stops it")
    click(driver, "#copy")
    copied = status_text(driver, "copied")
    failures.check(copied == "copied", f"Copy copies the command: {copied!r}")
    driver.execute_script("document.getElementById('copied').textContent = ''; window.__scheduled = 0")
    ActionChains(driver).send_keys(Keys.SPACE).perform()
    failures.check(driver.execute_script("return window.__scheduled") == 3 * min(second_row[9:12]) and
                   driver.find_element(By.ID, "copied").text == "", "Space after a click on Copy plays the passage")
    click(driver, "#stop")

    # The page draws the very picture counterpoint-render writes, and its command writes it, with
    # the keyboard named in each passage's key: flats in some of them.
    drawn = [check_picture(driver, melodies, render, work, records, kind, index, failures)
             for kind in (2, 3) for index in range(min(4, len(records[kind])))]
    failures.check(any(re.search(r">[A-G]b-?\d</text>", picture) for picture in drawn),
                   "a picture names its keys with flats")
    command = shlex.split(driver.find_element(By.ID, "command").text)
    run = subprocess.run(command, cwd=tempfile.mkdtemp(dir=work), capture_output=True, text=True)
    failures.check(run.returncode == 0 and run.stdout.count("wrote ") == 3, "the shown command renders the row")


def cell_key(heading, text, interval_codes):
    """What a cell of a column sorts by, read from its text on a page without a legend."""
    if heading == "rank":
        return (int(text.replace(",", "")),)
    if heading.endswith("voice"):
        melody, note, interval = re.match(r"melody (\d+), note (\d+)(?:, (.*))?$", text).groups()
        return int(melody), int(note), interval_codes.get(interval, 0)
    if heading == "start interval":
        return (interval_codes[text.split(" or ")[0]],)
    if heading.startswith("length"):  # "12 / 14": the longer, that ranks; "9 (9, 11, 10)": the shortest pair's
        numbers = [int(n) for n in re.findall(r"\d+", text)]
        return (max(numbers) if "/" in text else numbers[0],)
    return (int(text.split()[1].replace(",", "")) + 1 if text else 1,)  # starts


def use_sorting(driver, failures):
    """A click on a heading sorts the table by its column (a column not sorted by yet smallest first), the next
    click the other way; the heading says which."""
    interval_codes = {entry["name"]: entry["code"] for entry in driver.execute_script(
        "return JSON.parse(document.getElementById('report-data').textContent).startIntervals")}
    for table in ("two-table", "three-table"):
        headings = [th.text for th in driver.find_elements(By.CSS_SELECTOR, f"#{table} thead th")]
        for column, heading in enumerate(headings):
            marked = driver.find_element(By.CSS_SELECTOR, f"#{table} thead th:nth-child({column + 1})")
            ways = []
            for _ in range(2):
                was = marked.get_attribute("aria-sort")
                click(driver, marked.find_element(By.TAG_NAME, "button"))
                way = marked.get_attribute("aria-sort")
                ways.append(way)
                keys = [cell_key(heading, row[column], interval_codes) for row in rows_text(driver, table)]
                failures.check(len(keys) > 1 and keys == sorted(keys, reverse=way == "descending") and
                               (was is not None or way == "ascending"),
                               f"{table} sorts by {heading}, {way}")
            failures.check(sorted(ways) == ["ascending", "descending"], f"{table} sorts by {heading} both ways")
        while driver.find_element(By.CSS_SELECTOR, f"#{table} thead th:nth-child(1)").get_attribute(
                "aria-sort") != "ascending":
            click(driver, f"#{table} thead th:nth-child(1) button")


def use_a_named_page(driver, report, render, work, failures):
    """A page whose legend names pieces and parts and places every note: the rows say where each voice stands,
    the filters by name, by piece and for the piece as written work, and the export equals --csv."""
    melodies = walks(6, 24, 11)
    legend = os.path.join(work, "named.tsv")
    pieces = ["Chorale A", "Chorale B"]
    with open(legend, "w") as f:
        f.write("melody\tfile\tpiece\tpart\tvoice\tstart\tnotes\tmeasures\tbeats\tonsets\tspellings\n")
        for m in range(6):
            # In 3/4, so that the pictures' bar lines, where the score has them, are not every fourth note's.
            measures = " ".join(str(n // 3 + 1) for n in range(24))
            beats = " ".join(str(n % 3 + 1) for n in range(24))
            onsets = " ".join(str(n) for n in range(24))
            f.write(f"{m}\tchorales.xml\t{pieces[m // 3]}\t{PARTS[m % 3]}\tvoice 1\tmeasure 1\t24\t"
                    f"{measures}\t{beats}\t{onsets}\t{' '.join(['-'] * 24)}\n")
    csv = os.path.join(work, "named.csv")
    page = write_report(report, work, "named", melodies, 5, "--legend", legend, "--csv", csv)
    driver.get("file://" + page)
    first_voice = rows_text(driver, "two-table")[0][1]
    failures.check(re.match(r"Chorale [AB] \u00b7 (Soprano|Alto|Tenor), m\. \d+ beat \d( \u2192 m\. \d+)?$", first_voice)
                   is not None, f"a voice says its piece, part, measure and beat: {first_voice!r}")
    with open(csv, newline="") as f:
        failures.check(driver.execute_script("return window.__report.csvOf(2)") == f.read(),
                       "the page's export of the whole table equals --csv")
    records = page_records(driver)
    for kind in (2, 3):
        picture = check_picture(driver, melodies, render, work, records, kind, 0, failures, "--legend", legend)
        failures.check("Chorale" in picture and " (melody " in picture, f"the {kind}-part picture names its voices")

    data = driver.execute_script("return JSON.parse(document.getElementById('report-data').textContent)")
    rows = [dict(zip(data["twoPartColumns"], row)) for row in data["twoPart"]]
    distinct = sum(1 for r in rows if r["inTop"] and r["firstMelody"] != r["secondMelody"] and not (
        r["firstMelody"] // 3 == r["secondMelody"] // 3 and r["firstStart"] == r["secondStart"]))
    driver.find_element(By.ID, "filter-distinct").click()
    text = driver.find_element(By.ID, "two-count").text
    failures.check(f"; {distinct:,} match the filters" in text,
                   f"leaving out the piece as written keeps {distinct} rows: {text!r}")
    driver.find_element(By.ID, "clear-filters").click()
    driver.find_element(By.ID, "filter-name").send_keys("alto")
    shown = rows_text(driver, "two-table")
    failures.check(len(shown) > 0 and all("Alto" in r[1] or "Alto" in r[2] for r in shown),
                   "the name filter keeps rows with a voice of that name")
    driver.find_element(By.ID, "clear-filters").click()
    Select(driver.find_element(By.ID, "filter-piece")).select_by_visible_text("Chorale B")
    shown = rows_text(driver, "two-table")
    failures.check(len(shown) > 0 and all("Chorale B" in r[1] or "Chorale B" in r[2] for r in shown),
                   "the piece filter keeps rows with a voice of that piece")
    return page


def use_sorting_and_filters(driver, failures):
    """On a page of many rows a sort holds across its pages and through the filters; the start intervals offered are
    those at which passages begin, and each finds some."""
    rows = driver.execute_script(
        "const data = JSON.parse(document.getElementById('report-data').textContent);"
        "const names = ['length', 'octaveLength', 'inTop', 'firstMelody', 'secondMelody'];"
        "const at = names.map((name) => data.twoPartColumns.indexOf(name));"
        "return data.twoPart.map((row) => Object.fromEntries(names.map((name, i) => [name, row[at[i]]])))")
    longest_first = lambda melody=None: sorted(
        (max(r["length"], r["octaveLength"]) for r in rows if r["inTop"] and melody in (None, r["firstMelody"], r["secondMelody"])),
        reverse=True)
    shown_lengths = lambda: [cell_key("length", row[4], {})[0] for row in rows_text(driver, "two-table")]
    for _ in range(2):  # smallest first, then longest first
        click(driver, "#two-table thead th:nth-child(5) button")
    first_page = shown_lengths()
    click(driver, "#two-pager button:nth-of-type(3)")  # next
    second_page = shown_lengths()
    failures.check(first_page + second_page == longest_first()[:100],
                   f"the sort by length goes on across pages: {first_page[:3]}... then {second_page[:3]}...")
    Select(driver.find_element(By.ID, "filter-melody")).select_by_index(2)  # melody 1
    failures.check(shown_lengths() == longest_first(1)[:50], "and through a filter")
    driver.find_element(By.ID, "clear-filters").click()
    click(driver, "#two-table thead th:nth-child(1) button")

    select = Select(driver.find_element(By.ID, "filter-interval"))
    offered = [option.text for option in select.options][1:]
    failures.check(offered == CONSONANT_STARTS, f"the start intervals offered are those passages begin at: {offered}")
    for name in offered:
        select.select_by_visible_text(name)
        text = driver.find_element(By.ID, "two-count").text
        matched = int(re.search(r"; ([\d,]+) match", text)[1].replace(",", ""))
        failures.check(matched > 0, f"the start interval {name} finds passages: {text!r}")
    driver.find_element(By.ID, "clear-filters").click()


def playhead_at(driver):
    """Where the playhead stands (pixels into the picture) and when (ms), or None while it is not shown."""
    return driver.execute_script(
        "const playhead = document.getElementById('playhead');"
        "return playhead && !playhead.hidden ? [new DOMMatrix(getComputedStyle(playhead).transform).m41,"
        " performance.now()] : null")


def use_playback(driver, failures):
    """While a passage plays the playhead moves along it, faster at a faster tempo; Stop stops it."""
    click(driver, "#two-table tbody tr")
    driver.execute_script("arguments[0].scrollIntoView()", driver.find_element(By.ID, "detail"))
    speeds = []
    for tempo in ("min", "max"):
        driver.execute_script(f"const tempo = document.getElementById('tempo'); tempo.value = tempo.{tempo};"
                              "tempo.dispatchEvent(new Event('input'))")
        click(driver, "#play")
        before = playhead_at(driver)
        time.sleep(0.6)
        after = playhead_at(driver)
        failures.check(before is not None and after is not None and after[0] > before[0],
                       f"the playhead moves while the passage plays at the {tempo}imum tempo: {before} then {after}")
        click(driver, "#stop")
        failures.check(playhead_at(driver) is None and driver.find_element(By.ID, "play").is_enabled() and
                       not driver.find_element(By.ID, "stop").is_enabled(), "Stop stops it and hides the playhead")
        if before and after:
            speeds.append((after[0] - before[0]) / (after[1] - before[1]))
    failures.check(len(speeds) == 2 and speeds[1] > 2 * speeds[0],
                   f"at four times the tempo it moves faster: {speeds} pixels a millisecond")


def check_layout(driver, page, width, failures):
    """At a width of the window: nothing wider than it; the histograms' labels whole; with a row of either table
    chosen, each table within its panel, every cell of the chosen row in sight and none cut; the picture as wide
    as the page, its key names in view however far it is scrolled."""
    driver.set_window_size(width, 1000)
    driver.get("file://" + page)
    cut, labelled, lengths = driver.execute_script("""
        const data = JSON.parse(document.getElementById('report-data').textContent);
        const cut = [], labelled = [];
        for (const svg of document.querySelectorAll('#histograms svg')) {
          const box = svg.getBoundingClientRect();
          for (const text of svg.querySelectorAll('text')) {
            const r = text.getBoundingClientRect();
            if (r.left < box.left || r.right > box.right || r.top < box.top || r.bottom > box.bottom) {
              cut.push(text.textContent);
            }
          }
          labelled.push(svg.querySelectorAll('text[text-anchor="middle"]').length);
        }
        return [cut, labelled, [data.twoPartLengths.length, data.threePartLengths.length]];""")
    failures.check(not cut, f"at {width} px no label of a histogram is cut: {cut}")
    failures.check(all(count >= min(3, each) for count, each in zip(labelled, lengths)),
                   f"at {width} px the lengths are labelled along the axis ({labelled} labels for {lengths} lengths)")
    for table in ("two", "three"):
        click(driver, f"#{table}-table tbody tr:nth-child(3)")
        layout = driver.execute_script("""
            const box = (id) => document.getElementById(id).getBoundingClientRect();
            const within = (inner, outer) => inner.left >= outer.left && inner.right <= outer.right;
            const chosen = document.querySelector('tr.chosen');
            const hidden = Array.from(chosen.cells).filter((cell) => {
              const r = cell.getBoundingClientRect();
              return !cell.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2));
            }).length;
            const cut = Array.from(document.querySelectorAll('table.results td')).filter(
              (cell) => cell.scrollWidth > cell.clientWidth).length;
            const roll = document.getElementById('roll');
            const rollWidth = roll.getBoundingClientRect().width;
            const fits = roll.scrollWidth <= roll.clientWidth;
            roll.scrollLeft = roll.scrollWidth;
            const keys = roll.querySelector('.roll-keys-cut').getBoundingClientRect();
            return {tables: within(box('two-table'), box('two-panel')) && within(box('three-table'), box('three-panel')),
                    page: document.documentElement.scrollWidth <= window.innerWidth, hidden, cut,
                    rollShare: rollWidth / window.innerWidth, fits, keysAt: keys.left - roll.getBoundingClientRect().left,
                    scrolled: roll.scrollLeft};""")
        failures.check(layout["tables"] and layout["page"] and layout["hidden"] == 0 and layout["cut"] == 0,
                       f"at {width} px with a {table}-part row chosen the tables fit their panels and the page, "
                       f"the chosen row is in sight and no cell is cut: {layout}")
        failures.check(layout["rollShare"] > 0.9 and (layout["fits"] or layout["scrolled"] > 0 and 0 <= layout["keysAt"] <= 2),
                       f"at {width} px the picture is as wide as the page and its keys stay in view: {layout}")


def load_time(driver, page):
    """The best of three loads, in ms from navigation to the end of the load event."""
    times = []
    for _ in range(3):
        driver.get("file://" + page)
        times.append(driver.execute_script(
            "return performance.getEntriesByType('navigation')[0].loadEventEnd"))
    return min(times)


def main():
    counterpoint, render, report, work = (os.path.abspath(path) for path in sys.argv[1:5])
    screenshot = sys.argv[sys.argv.index("--screenshot") + 1] if "--screenshot" in sys.argv else None
    os.makedirs(work, exist_ok=True)
    failures = Failures()
    driver = browser()
    try:
        small = walks(8, 16, 7)
        page = write_report(report, work, "small", small, 5)
        use_the_page(driver, page, small, 5, counterpoint, render, work, failures)
        use_sorting(driver, failures)
        use_playback(driver, failures)

        # Long passages far from middle C, voices that meet: every part of the picture.
        climb = [1000, 1002, 1004, 1005, 1007, 1009, 1011, 1012, 1011, 1009, 1007, 1005, 1004, 1002, 1000, 1002,
                 1004, 1005, 1007, 1009]
        far = "[" + ",".join(["[" + ",".join(map(str, climb)) + "]"] * 3) + "]"
        driver.get("file://" + write_report(report, work, "far", far, 17))
        records = page_records(driver)
        for kind in (2, 3):
            longest = check_picture(driver, far, render, work, records, kind, 0, failures)
            failures.check("to lie around middle C" in longest and longest.count('font-size="9"') > 0,
                           f"the {kind}-part picture is moved by octaves and names the keys again")
        meeting = records[2].index((0, 0, 0, 2, 5, 18))  # melody 0 against itself, meeting at its peak
        failures.check("Where voices meet" in check_picture(driver, far, render, work, records, 2, meeting, failures),
                       "the picture splits the box where voices meet")

        named_page = use_a_named_page(driver, report, render, work, failures)

        large = walks(30, 40, 3)
        legend = os.path.join(work, "large.tsv")
        with open(legend, "w") as f:
            f.write("melody\tfile\tpart or track name\tvoice or channel\tfirst measure or time\tnote count\n")
            for m in range(30):
                f.write(f"{m}\twalks-{m // 6 + 1}.mid\t{PARTS[m % 6]}\t{m % 6 + 1}\t0\t40\n")
        page = write_report(report, work, "large", large, 7, "--legend", legend)
        driver.get("file://" + page)
        rows = driver.execute_script("const d = JSON.parse(document.getElementById('report-data').textContent);"
                                     "return [d.twoPart.length, d.threePart.length, d.twoPartCount, d.threePartCount]")
        in_top = driver.execute_script(
            "return window.__report.csvOf(2).split('\\r\\n').length - 2")
        failures.check(in_top == 20000 and rows[0] >= 20000,
                       f"the large page keeps the best 20,000 passages of {rows[2]} two-part results")
        failures.check(f"the best 20,000 are kept here" in driver.find_element(By.ID, "two-count").text,
                       "the page says that it holds only the best")
        first_voice = rows_text(driver, "two-table")[0][1]
        failures.check(any(first_voice.startswith(part + ", note ") for part in PARTS),
                       f"the melodies go by their names from the legend: {first_voice!r}")
        use_sorting_and_filters(driver, failures)
        for width in WIDTHS:
            check_layout(driver, named_page, width, failures)
        driver.set_window_size(1400, 2000)
        milliseconds = load_time(driver, page)
        print(f"load time of a page of 20,000 rows a table ({os.path.getsize(page) / 1e6:.1f} MB): {milliseconds:.0f} ms")
        failures.check(milliseconds < LOAD_LIMIT_MS, f"it loads in under {LOAD_LIMIT_MS} ms")

        click(driver, "#three-table tbody tr:nth-child(2)")
        driver.execute_script("window.scrollTo(0, 0)")
        driver.save_screenshot(os.path.join(work, "report.png"))
        if screenshot:
            driver.save_screenshot(screenshot)
    finally:
        driver.quit()
    print(f"{failures.count} failed" if failures.count else "all passed")
    return 1 if failures.count else 0


if __name__ == "__main__":
    sys.exit(main())
