"""Differential test: runs the counterpoint program and the notation probe on
seeded random and hostile inputs and compares them byte for byte with the
reference model.

    differential.py --binary PATH --probe PATH --seed N --cases N

--cases is the number of program runs (besides a fixed set of inputs); the
probe gets twenty lines per case, all in one process. On the first mismatches the input (repr) and the first differing
line are printed, and the exit status is 1.
"""

import argparse
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import reference  # noqa: E402

INT_MIN = -(1 << 31)
INT_MAX = (1 << 31) - 1
MAX_REPORTED = 5
RUN_TIMEOUT_SECONDS = 60

# Inputs that once mattered or that the program's documentation calls out;
# they run on every seed.
FIXED_INPUTS = [
    b"[[0,2,4],[4,7,7],[7,11,12]]\n3\n\n",
    b"[]\nabc\n\n",
    b"[[0,2,4]]\n3\n\n",
    b"\n3\n\n",
    b"",
    b"[[0,2,4]]",
    b"[[0,2,4]]\n3\n",
    b"[[0,2,4]]\n3",
    b"[[0,2,4]]\r\n3\r\n\r\n",
    b"[[0,2,4]]\r\n3\r",
    b"\r\n\r\n",
    b'[["\\]\nx\n\n',
    b"[[x]]\n[[y]]\n\n",
    b"[[0,2,4],[4,5,7]]\n3\n\n",
    b"[[0,2,4],[0,2,4]]\n3\n\n",
    b"[[0,2],[7,9]]\n2\n\n",
    b"[[0,2,4,5,7]]\n3\n\n",
    b"[[1,2]]\n0\n\n",
    b"[[1,2]]\n-2147483648\n\n",
    b"[[1,2],[]]\n-1\n\n",
    b"[[],[]]\n0\n\n",
    b"[[2147483647,-2147483648,2147483647],[0,1,0]]\n2\n\n",
    b"[[65536,0,65536,0],[65536,0,65536,0]]\n1\n\n",
    b" ( [ [ ( 1 ) , - - 5 ] , [ 0x3C , 0o74 , 6e1 ] ] ) \xa0\t\n 4294967300 \nk",
    b"[[1" + b"0" * 3000 + b",1e99999999999999]]\n0x" + b"f" * 2000 + b"\n\n",
    b"\x0eH\xe91\x7f\x00\n\\\n\n",
]


# ---------------------------------------------------------------- notation

WHITE = [b" ", b"  ", b"\t", b"\xa0", b"\x0b", b"\x0c", b"\r", b"\n"]
HOSTILE = [
    b"-", b"--", b"+", b"-+", b".", b"e", b"E", b"x", b"0x", b"0o", b"(", b")", b"[", b"]", b",", b";",
    b"{", b"}", b"`", b"'", b'"', b"\\", b"\x00", b"\xa0", b"\x80", b"\xe9", b"\xff", b"\r", b"\t", b"\x0e",
    b"H", b"a", b"_", b"!", b":", b"~", b"|", b" ", b"1", b"9", b"0", b"\x7f", b"\x1b", b"e-", b"e+",
    b"e-0", b"e0", b"e32", b"e-1", b".0", b"\xb5", b"\xd7", b"0o8", b"0o7", b"0x1g", b"0xG", b"0xa", b"0XF",
    b",]", b",,", b"[,", b"])", b"(]", b"()", b"[]", b"- -", b"-(",
]
STRUCTURE = frozenset(b"[](),-")


def random_space(rng):
    if rng.random() < 0.6:
        return b""
    return b"".join(rng.choice(WHITE) for _ in range(rng.randint(1, 3)))


def random_integer_value(rng):
    pick = rng.random()
    if pick < 0.5:
        return rng.randint(-20, 80)
    if pick < 0.7:
        return rng.choice([INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1, 1 << 31, 1 << 32, (1 << 32) + 4,
                           -(1 << 32), 0, -1])
    if pick < 0.9:
        return rng.randint(INT_MIN, INT_MAX)
    return rng.randint(-(10 ** 40), 10 ** 40)


def integer_literal(rng, magnitude):
    """Some literal text whose value is magnitude (>= 0) or close to it."""
    pick = rng.random()
    if pick < 0.45:
        return b"0" * rng.choice([0, 0, 0, 1, 5]) + str(magnitude).encode()
    if pick < 0.6:
        return rng.choice([b"0x", b"0X"]) + (rng.choice(["%x", "%X"]) % magnitude).encode()
    if pick < 0.7:
        return rng.choice([b"0o", b"0O"]) + ("%o" % magnitude).encode()
    if pick < 0.85:
        mantissa = magnitude
        exponent = 0
        while mantissa and mantissa % 10 == 0 and rng.random() < 0.8:
            mantissa //= 10
            exponent += 1
        sign = rng.choice([b"", b"+", b"-"]) if exponent == 0 else rng.choice([b"", b"+"])
        return str(mantissa).encode() + rng.choice([b"e", b"E"]) + sign + str(exponent).encode()
    if pick < 0.9:
        return str(rng.randint(1, 99)).encode() + b"e" + rng.choice([b"31", b"32", b"33", b"9" * 30, b"0" * 40 + b"5"])
    if pick < 0.95:
        return b"1" + b"0" * rng.randint(9, 400)
    return b"0x" + b"f" * rng.randint(7, 300)


def integer_text(rng, value=None):
    if value is None:
        value = random_integer_value(rng)
    text = integer_literal(rng, abs(value))
    if value < 0 or rng.random() < 0.1:
        minus_count = 1 if value < 0 else 2
        if rng.random() < 0.15:
            minus_count += 2
        for _ in range(minus_count):
            separator = rng.choice([b"", b"", b" ", b"\t", b"\xa0"])
            if not separator and text.startswith(b"-"):
                separator = b" "  # "--" would be another symbol, not two minus signs
            text = b"-" + separator + text
            if rng.random() < 0.1:
                text = b"(" + random_space(rng) + text + random_space(rng) + b")"
    while rng.random() < 0.1:
        text = b"(" + random_space(rng) + text + random_space(rng) + b")"
    return random_space(rng) + text + random_space(rng)


def list_text(rng, elements):
    if elements:
        body = b",".join(elements)
    else:
        body = random_space(rng)
    text = b"[" + body + b"]"
    while rng.random() < 0.08:
        text = b"(" + random_space(rng) + text + random_space(rng) + b")"
    return random_space(rng) + text + random_space(rng)


def melody_list_text(rng, melodies, plain_numbers=False):
    def number(value):
        return str(value).encode() if plain_numbers else integer_text(rng, value)
    return list_text(rng, [list_text(rng, [number(p) for p in melody]) for melody in melodies])


def random_melody_values(rng):
    return [[random_integer_value(rng) for _ in range(rng.randint(0, 5))] for _ in range(rng.randint(0, 4))]


def mutate(rng, text):
    data = bytearray(text)
    for _ in range(rng.randint(1, 3)):
        pick = rng.random()
        pos = rng.randint(0, len(data))
        if pick < 0.2:
            data[pos:pos] = rng.choice(HOSTILE)
        elif pick < 0.4:
            # next to a bracket, comma or sign, where the grammar is decided
            marks = [index for index, code in enumerate(data) if code in STRUCTURE]
            if marks:
                pos = rng.choice(marks) + rng.randint(0, 1)
            data[pos:pos] = rng.choice(HOSTILE)
        elif pick < 0.7 and data:
            del data[min(pos, len(data) - 1)]
        elif pick < 0.85 and data:
            data[min(pos, len(data) - 1)] = rng.randint(0, 255)
        else:
            data = data[:pos]
    return bytes(data)


def tricky_literal(rng):
    """Text at the edges of the literal forms: bases, fractions, exponents
    and what may follow them."""
    prefix = rng.choice([b"", b"", b"0", b"00", b"0x", b"0X", b"0o", b"0O", b"0b", b"1"])
    body = bytes(rng.choice(b"0123456789abcdefABCDEF" if rng.random() < 0.3 else b"0123456789")
                 for _ in range(rng.randint(0, 4)))
    if rng.random() < 0.25:
        body += b"." + bytes(rng.choice(b"0123456789") for _ in range(rng.randint(0, 2)))
    if rng.random() < 0.4:
        body += rng.choice([b"e", b"E"]) + rng.choice([b"", b"+", b"-"]) + rng.choice([b"", b"0", b"00", b"1", b"32", b"5"])
    suffix = rng.choice([b"", b"", b"", b"a", b"_", b"'", b"g", b"8", b"9", b"x", b"o", b".", b"e"])
    return prefix + body + suffix


def structural_near_miss(rng, text):
    """One edit where the grammar is decided: a bracket, comma, parenthesis
    or sign inserted, removed or doubled."""
    data = bytearray(text)
    marks = [index for index, code in enumerate(data) if code in STRUCTURE]
    pos = rng.choice(marks) if marks else 0
    pick = rng.random()
    if pick < 0.5 or not marks:
        insert_at = pos + rng.randint(0, 1) if marks else 0
        data[insert_at:insert_at] = rng.choice([b",", b"[", b"]", b"(", b")", b"-", b" ", b"[]", b"()"])
    elif pick < 0.8:
        del data[pos]
    else:
        data[pos:pos] = data[pos:pos + 1]
    return bytes(data)


def notation_line(rng, allow_line_feed):
    """A line for the readers: valid melody lists and lengths, near misses and noise."""
    pick = rng.random()
    if pick < 0.25:
        line = melody_list_text(rng, random_melody_values(rng))
    elif pick < 0.35:
        line = integer_text(rng)
    elif pick < 0.5:
        base = melody_list_text(rng, random_melody_values(rng)) if rng.random() < 0.8 else integer_text(rng)
        line = structural_near_miss(rng, base)
    elif pick < 0.65:
        literal = random_space(rng) + tricky_literal(rng) + random_space(rng)
        line = rng.choice([b"[[" + literal + b"]]", literal, b"[[1," + literal + b",2]]", b"-" + literal])
    elif pick < 0.8:
        base = melody_list_text(rng, random_melody_values(rng)) if rng.random() < 0.7 else integer_text(rng)
        line = mutate(rng, base)
    elif pick < 0.9:
        line = b"".join(rng.choice(HOSTILE) for _ in range(rng.randint(0, 12)))
    else:
        line = bytes(rng.randint(0, 255) for _ in range(rng.randint(0, 20)))
    if not allow_line_feed:
        line = one_line(line)
    return line


def notation_input(rng):
    melody_line = notation_line(rng, allow_line_feed=False)
    if rng.random() < 0.5:
        length_line = one_line(integer_text(rng, rng.randint(-2, 6)))
    else:
        length_line = notation_line(rng, allow_line_feed=False)
    return melody_line + line_end(rng) + length_line + line_end(rng) + b"\n"


# ---------------------------------------------------------------- engine

def tonal_melody(rng, length):
    pitch = rng.choice([rng.randint(40, 80), rng.randint(-5, 5)])
    melody = []
    for _ in range(length):
        melody.append(pitch)
        pitch += rng.choice([-2, -1, -1, 0, 1, 1, 2, 2, 3, -3, 4, -4, 5, 7, -5, 12, -12])
    return melody


def extreme_melody(rng, length):
    pick = rng.random()
    if pick < 0.4:
        pitch = rng.choice([INT_MAX - rng.randint(0, 6), INT_MIN + rng.randint(0, 6)])
        melody = []
        for _ in range(length):
            melody.append(reference.wrap(pitch))
            pitch += rng.randint(-4, 4)
        return melody
    if pick < 0.6:
        # steps large enough for their products to leave the 32-bit range
        return [reference.wrap(rng.choice([-1, 1]) * rng.randint(1 << 15, 1 << 17) * k) for k in range(length)]
    if pick < 0.85:
        # leaps of about half the range, so that differences of steps wrap too
        pitch = rng.randint(-12, 12)
        melody = []
        for _ in range(length):
            melody.append(reference.wrap(pitch))
            pitch += rng.choice([-1, 1]) * ((1 << 31) - rng.randint(0, 8)) if rng.random() < 0.7 else rng.randint(-3, 3)
        return melody
    return [rng.randint(INT_MIN, INT_MAX) for _ in range(length)]


def output_weight(melodies, min_length):
    """A rough count of two-part records times the size of their groups,
    to keep cases with short minimum lengths small."""
    starts = [max(reference.wrap(len(m) - min_length) + 1, 0) for m in melodies]
    per_first_voice = sum(starts) * 13
    return sum(starts) * per_first_voice * per_first_voice


MAX_WEIGHT = 60000


def too_big(stdin):
    """Whether the program would search far more than a test can afford."""
    source = reference._Input(stdin)
    try:
        melodies = reference.parse_melody_list(source.line())
        min_length = reference.parse_min_length(source.line())
    except reference._Failure:
        return False
    return bool(melodies) and min_length is not None and output_weight(melodies, min_length) > MAX_WEIGHT


def engine_melodies(rng):
    while True:
        min_length = rng.randint(-2, 6)
        if min_length <= 0:
            count, longest = rng.randint(1, 2), rng.randint(0, 3)
        else:
            count, longest = rng.randint(1, 4), rng.randint(0, 12)
        melodies = []
        for _ in range(count):
            if melodies and rng.random() < 0.15:
                melodies.append(list(rng.choice(melodies)))
                continue
            length = rng.randint(0, longest)
            melodies.append(extreme_melody(rng, length) if rng.random() < 0.25 else tonal_melody(rng, length))
        if output_weight(melodies, min_length) <= MAX_WEIGHT:
            return melodies, min_length


def one_line(text):
    return text.replace(b"\n", b" ")


def line_end(rng):
    return b"\r\n" if rng.random() < 0.2 else b"\n"


def engine_input(rng):
    melodies, min_length = engine_melodies(rng)
    melody_line = one_line(melody_list_text(rng, melodies, plain_numbers=rng.random() < 0.6))
    length_line = str(min_length).encode() if rng.random() < 0.7 else one_line(integer_text(rng, min_length))
    return melody_line + line_end(rng) + length_line + line_end(rng) + rng.choice([b"\n", b"x", b"\r\n", b"yz\n"])


# ---------------------------------------------------------------- dialogue

def dialogue_input(rng):
    melodies, min_length = engine_melodies(rng)
    melody_line = one_line(melody_list_text(rng, melodies, plain_numbers=True))
    length_line = str(min_length).encode()
    if rng.random() < 0.4:
        melody_line = notation_line(rng, allow_line_feed=False)
    if rng.random() < 0.4:
        length_line = notation_line(rng, allow_line_feed=False)
    pick = rng.random()
    if pick < 0.1:
        return b""
    if pick < 0.2:
        return melody_line  # the input ends within the melody line
    if pick < 0.3:
        return melody_line + line_end(rng)
    if pick < 0.4:
        return melody_line + line_end(rng) + length_line  # no final line feed, no key
    if pick < 0.55:
        return melody_line + line_end(rng) + length_line + line_end(rng)  # no key
    if pick < 0.65:
        return melody_line + b"\r" + line_end(rng) + length_line + b"\r"
    return melody_line + line_end(rng) + length_line + line_end(rng) + rng.choice([b"\n", b"\r", b"\x00", b"\xff", b"k\n"])


# ---------------------------------------------------------------- running

def run_program(binary, argv0, stdin):
    try:
        done = subprocess.run([argv0], executable=binary, input=stdin, capture_output=True,
                              timeout=RUN_TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return b"", b"<timed out>", None
    return done.stdout, done.stderr, done.returncode


def first_difference(expected, actual):
    expected_lines = expected.split(b"\n")
    actual_lines = actual.split(b"\n")
    for number, (want, got) in enumerate(zip(expected_lines, actual_lines), 1):
        if want != got:
            return number, want, got
    number = min(len(expected_lines), len(actual_lines)) + 1
    return (number, expected_lines[number - 1] if number <= len(expected_lines) else b"<none>",
            actual_lines[number - 1] if number <= len(actual_lines) else b"<none>")


def shorten(text, limit=400):
    return repr(text if len(text) <= limit else text[:limit] + b"...")


class Report:
    def __init__(self):
        self.mismatches = 0
        self.checked = 0

    def mismatch(self, what, shown_input, stream, expected, actual):
        self.mismatches += 1
        if self.mismatches > MAX_REPORTED:
            return
        print("MISMATCH (%s) in %s for input %s" % (stream, what, shorten(shown_input, 2000)))
        if isinstance(expected, bytes) and isinstance(actual, bytes):
            number, want, got = first_difference(expected, actual)
            print("  first differing line %d:\n    expected %s\n    actual   %s" % (number, shorten(want), shorten(got)))
        else:
            print("  expected %r, actual %r" % (expected, actual))


def check_program(binary, argv0, stdin, report):
    report.checked += 1
    expected = reference.run(stdin, argv0)
    actual = run_program(binary, argv0, stdin)
    for stream, want, got in zip(("stdout", "stderr", "exit status"), expected, actual):
        if want != got:
            report.mismatch("the program run as %r" % argv0, stdin, stream, want, got)
            return


def check_probe(probe, lines, report):
    stdin = b"".join(line.hex().encode() + b"\n" for line in lines)
    done = subprocess.run([probe], input=stdin, capture_output=True, timeout=RUN_TIMEOUT_SECONDS * 5)
    if done.returncode != 0:
        report.mismatch("the probe", b"", "exit status", 0, done.returncode)
        return
    answers = done.stdout.split(b"\n")
    for index, line in enumerate(lines):
        report.checked += 1
        melodies = reference.parse_melody_list(line)
        length = reference.parse_min_length(line)
        expected = [
            b"M " + (b"fail" if melodies is None else
                     b"[" + b",".join(b"[" + b",".join(str(p).encode() for p in m) + b"]" for m in melodies) + b"]"),
            b"L " + (b"fail" if length is None else str(length).encode()),
            b"Q " + reference.quote_line(line),
        ]
        actual = answers[3 * index:3 * index + 3]
        for want, got in zip(expected, actual + [b"<none>"] * 3):
            if want != got:
                report.mismatch("the reader/echo probe", line, want[:1].decode(), want, got)
                break


def program_path(binary, rng):
    """The path the program is started by: mostly its real one, sometimes
    another name, so that the name on the failure line is exercised."""
    if rng.random() < 0.8:
        return binary
    return rng.choice(["counterpoint", "./cp", "dir\\sub\\cp.exe", "a/b\\c/d", "trailing/"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--cases", type=int, default=600)
    options = parser.parse_args()
    binary = os.path.abspath(options.binary)
    rng = random.Random(options.seed)
    report = Report()

    probe_lines = [line for stdin in FIXED_INPUTS for line in stdin.split(b"\n")]
    probe_lines += [notation_line(rng, allow_line_feed=True) for _ in range(20 * options.cases)]
    check_probe(options.probe, probe_lines, report)

    for stdin in FIXED_INPUTS:
        check_program(binary, binary, stdin, report)
    families = [
        lambda: notation_input(rng),
        lambda: engine_input(rng),
        lambda: engine_input(rng),
        lambda: dialogue_input(rng),
    ]
    for case in range(options.cases):
        stdin = families[case % len(families)]()
        while too_big(stdin):
            stdin = families[case % len(families)]()
        check_program(binary, program_path(binary, rng), stdin, report)

    print("%d checks, %d mismatches (seed %d)" % (report.checked, report.mismatches, options.seed))
    return 1 if report.mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
