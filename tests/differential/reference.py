"""An independent model of the whole counterpoint program, written for
differential testing: given the bytes on standard input and the program's
name, `run` returns what the program writes to standard output and standard
error and its exit status.

Everything here is deliberately plain: 32-bit values are Python integers
reduced with `wrap`, the forbidden steps are the literal table, the search
is the nested loop over pairs, starts and start intervals, and the
three-part assembly is the double loop over the results with a key lookup
(the inner loop only visits results that share the outer one's first voice,
in listing order).
"""

MODULUS = 1 << 32

NO_PARSE = b"Prelude.read: no parse"
LINE_EOF = b"<stdin>: hGetLine: end of file"
CHAR_EOF = b"<stdin>: hGetChar: end of file"


def wrap(value):
    """Reduce an integer into the signed 32-bit range, two's complement."""
    value %= MODULUS
    return value - MODULUS if value >= 1 << 31 else value


# ---------------------------------------------------------------- reader

WHITE_SPACE = frozenset(b"\t\n\x0b\x0c\r \xa0")
PUNCTUATION = frozenset(b",;()[]{}`")
SYMBOLS = frozenset(b"!@#$%&*+./<=>?\\^|:-~")
DIGITS = frozenset(b"0123456789")
HEX_DIGITS = frozenset(b"0123456789abcdefABCDEF")
OCTAL_DIGITS = frozenset(b"01234567")

# A token is a (kind, value) pair; kinds are "punct" (value: the character),
# "minus", "int" (value: the wrapped integer) and "bad" (anything the
# notation never accepts, including non-integer literals).


def _run_of(line, pos, allowed):
    end = pos
    while end < len(line) and line[end] in allowed:
        end += 1
    return end


def _digits_value(line, start, end, base):
    value = 0
    for code in line[start:end]:
        value = (value * base + int(chr(code), 16)) % MODULUS
    return value


def _number_token(line, pos):
    """The longest literal at pos (a digit is there); returns (token, end)."""
    if line[pos] == ord("0") and pos + 2 < len(line):
        marker = line[pos + 1]
        if marker in b"xX" and line[pos + 2] in HEX_DIGITS:
            end = _run_of(line, pos + 2, HEX_DIGITS)
            return ("int", wrap(_digits_value(line, pos + 2, end, 16))), end
        if marker in b"oO" and line[pos + 2] in OCTAL_DIGITS:
            end = _run_of(line, pos + 2, OCTAL_DIGITS)
            return ("int", wrap(_digits_value(line, pos + 2, end, 8))), end
    digits_end = _run_of(line, pos, DIGITS)
    end = digits_end
    has_fraction = False
    if end + 1 < len(line) and line[end] == ord(".") and line[end + 1] in DIGITS:
        has_fraction = True
        end = _run_of(line, end + 1, DIGITS)
    exponent = 0
    if end < len(line) and line[end] in b"eE":
        sign_pos = end + 1
        negative = False
        if sign_pos < len(line) and line[sign_pos] in b"+-":
            negative = line[sign_pos] == ord("-")
            sign_pos += 1
        if sign_pos < len(line) and line[sign_pos] in DIGITS:
            exponent_end = _run_of(line, sign_pos, DIGITS)
            # Only whether the exponent is zero, and its size up to 32, matter:
            # ten to the 32nd and beyond is 0 modulo 2^32.
            for code in line[sign_pos:exponent_end]:
                exponent = min(exponent * 10 + code - ord("0"), 32)
            if negative and exponent != 0:
                has_fraction = True  # a negative exponent makes no integer
            end = exponent_end
    if has_fraction:
        return ("bad", None), end
    mantissa = _digits_value(line, pos, digits_end, 10)
    return ("int", wrap(mantissa * pow(10, exponent, MODULUS))), end


def tokenize(line):
    """The tokens of a line, or None as soon as a character belongs to no
    token that the notation could use (the line then fails anyway)."""
    tokens = []
    pos = 0
    while True:
        pos = _run_of(line, pos, WHITE_SPACE)
        if pos == len(line):
            return tokens
        code = line[pos]
        if code in PUNCTUATION:
            tokens.append(("punct", code))
            pos += 1
        elif code in SYMBOLS:
            end = _run_of(line, pos, SYMBOLS)
            tokens.append(("minus", None) if line[pos:end] == b"-" else ("bad", None))
            pos = end
        elif code in DIGITS:
            token, pos = _number_token(line, pos)
            tokens.append(token)
        else:
            return None
        if tokens[-1][0] == "bad":
            return None


class _NoParse(Exception):
    pass


class _Tokens:
    def __init__(self, tokens):
        self.tokens = tokens
        self.pos = 0

    def peek(self):
        return self.tokens[self.pos] if self.pos < len(self.tokens) else (None, None)

    def take(self):
        token = self.peek()
        if token[0] is None:
            raise _NoParse()
        self.pos += 1
        return token

    def is_punct(self, char):
        return self.peek() == ("punct", ord(char))

    def expect(self, char):
        if not self.is_punct(char):
            raise _NoParse()
        self.pos += 1


def _read_integer(tokens):
    # integer: literal | "-" integer | "(" integer ")"; i.e. a run of "(" and
    # "-" in any mix, a literal, then one ")" for every "(".
    opened = 0
    negations = 0
    while True:
        kind, value = tokens.take()
        if kind == "punct" and value == ord("("):
            opened += 1
        elif kind == "minus":
            negations += 1
        elif kind == "int":
            break
        else:
            raise _NoParse()
    for _ in range(opened):
        tokens.expect(")")
    return wrap(-value) if negations % 2 else value


def _read_list(tokens, read_element):
    opened = 0
    while tokens.is_punct("("):
        tokens.take()
        opened += 1
    tokens.expect("[")
    elements = []
    if tokens.is_punct("]"):
        tokens.take()
    else:
        elements.append(read_element(tokens))
        while tokens.is_punct(","):
            tokens.take()
            elements.append(read_element(tokens))
        tokens.expect("]")
    for _ in range(opened):
        tokens.expect(")")
    return elements


def _read_whole(line, read_value):
    tokens = tokenize(line)
    if tokens is None:
        return None
    stream = _Tokens(tokens)
    try:
        value = read_value(stream)
    except _NoParse:
        return None
    if stream.pos != len(tokens):
        return None
    return value


def _read_melody(tokens):
    return _read_list(tokens, _read_integer)


def parse_melody_list(line):
    """The melody list on a line, as a list of lists of ints, or None."""
    return _read_whole(bytes(line), lambda tokens: _read_list(tokens, _read_melody))


def parse_min_length(line):
    """The integer on a line, or None."""
    return _read_whole(bytes(line), _read_integer)


# ---------------------------------------------------------------- echo

CONTROL_NAMES = [
    b"NUL", b"SOH", b"STX", b"ETX", b"EOT", b"ENQ", b"ACK", b"a", b"b", b"t",
    b"n", b"v", b"f", b"r", b"SO", b"SI", b"DLE", b"DC1", b"DC2", b"DC3",
    b"DC4", b"NAK", b"SYN", b"ETB", b"CAN", b"EM", b"SUB", b"ESC", b"FS",
    b"GS", b"RS", b"US",
]


def quote_line(line):
    line = bytes(line)
    out = bytearray(b'"')
    for index, code in enumerate(line):
        following = line[index + 1] if index + 1 < len(line) else None
        if code == 34:
            out += b'\\"'
        elif code == 92:
            out += b"\\\\"
        elif 32 <= code <= 126:
            out.append(code)
        elif code == 127:
            out += b"\\DEL"
        elif code >= 128:
            out += b"\\" + str(code).encode()
            if following is not None and following in DIGITS:
                out += b"\\&"
        else:
            out += b"\\" + CONTROL_NAMES[code]
            if code == 14 and following == ord("H"):
                out += b"\\&"
    out += b'"'
    return bytes(out)


def format_result_list(records):
    return b"[" + b",".join(
        b"(" + b",".join(str(field).encode() for field in record) + b")"
        for record in records
    ) + b"]"


# ---------------------------------------------------------------- rules

PERFECT = [-11, -4, 1, 8, 13, 20, 25, 32]
DISSONANT = [-10, -9, -6, -5, -1, 0, 2, 3, 7, 11, 12, 14, 15, 19, 23, 24, 26, 27, 31]
OUT_OF_RANGE = list(range(-25, -11)) + list(range(33, 48))
MOTIONS = [-1, 1, 0]

FORBIDDEN_STEPS = (
    [(m, d) for m in MOTIONS for d in DISSONANT]
    + [(1, p) for p in PERFECT]
    + [(m, d) for m in MOTIONS for d in OUT_OF_RANGE]
)
FORBIDDEN_SET = frozenset(FORBIDDEN_STEPS)


def is_forbidden(step):
    return step in FORBIDDEN_SET


def count_admissible_steps(steps, start_value):
    """The start value plus the number of leading steps that are not
    forbidden; nothing after the first forbidden step is looked at."""
    count = start_value
    for step in steps:
        if is_forbidden(step):
            break
        count = wrap(count + 1)
    return count


# ---------------------------------------------------------------- search

def _sign(value):
    return (value > 0) - (value < 0)


def melodic_steps(melody):
    yield 0
    for k in range(1, len(melody)):
        yield wrap(melody[k] - melody[k - 1])


def interval_course(first, second, start_interval):
    code = start_interval
    yield code
    for step_a, step_b in zip(melodic_steps(first), melodic_steps(second)):
        code = wrap(code + wrap(step_b - step_a))
        yield code


def _pair_steps(a, b, start_interval):
    motions = (
        _sign(wrap(step_a * step_b))
        for step_a, step_b in zip(melodic_steps(a), melodic_steps(b))
    )
    intervals = interval_course(a, b, start_interval)
    next(intervals)  # the seed
    return zip(motions, intervals)


def alignment_length(first, second, first_start, second_start, start_interval):
    a = first[first_start:]
    b = second[second_start:]
    n = min(len(a), len(b))
    return count_admissible_steps(_pair_steps(a[:n], b[:n], start_interval), 0)


def search_melody_pair(first, second, min_length):
    first_bound = wrap(len(first) - min_length)
    second_bound = wrap(len(second) - min_length)
    for first_start in range(first_bound + 1):
        for second_start in range(second_bound + 1):
            for start_interval in range(1, 14):
                length = alignment_length(first, second, first_start, second_start, start_interval)
                if length >= min_length:
                    yield (first_start, second_start, start_interval, length)


def find_two_part(melodies, min_length):
    for f, first in enumerate(melodies):
        for s, second in enumerate(melodies):
            for first_start, second_start, interval, length in search_melody_pair(first, second, min_length):
                if f == s and first_start == second_start:
                    continue
                yield (f, s, first_start, second_start, interval, length)


def assemble_three_part(records):
    keys = {record[:5] for record in records}
    by_first_voice = {}
    for record in records:
        by_first_voice.setdefault((record[0], record[2]), []).append(record)
    for x in records:
        for y in by_first_voice[(x[0], x[2])]:
            key = (x[1], y[1], x[3], y[3], wrap(y[4] - x[4] + 1))
            if key in keys:
                yield (x[0], x[1], y[1], x[2], x[3], y[3], x[4], y[4])


# ---------------------------------------------------------------- dialogue

class _Failure(Exception):
    def __init__(self, text):
        super().__init__(text)
        self.text = text


class _Input:
    def __init__(self, data):
        self.data = bytes(data)
        self.pos = 0

    def line(self):
        if self.pos >= len(self.data):
            raise _Failure(LINE_EOF)
        end = self.data.find(b"\n", self.pos)
        if end < 0:
            line = self.data[self.pos:]
            self.pos = len(self.data)
            return line
        line = self.data[self.pos:end]
        self.pos = end + 1
        if line.endswith(b"\r"):
            line = line[:-1]
        return line

    def char(self):
        if self.pos >= len(self.data):
            raise _Failure(CHAR_EOF)
        self.pos += 1


def program_base_name(program_name):
    name = program_name.encode() if isinstance(program_name, str) else bytes(program_name)
    cut = max(name.rfind(b"/"), name.rfind(b"\\"))
    return name[cut + 1:]


def run(stdin, program_name):
    """The program's standard output, standard error and exit status for
    the given input bytes and invocation path."""
    source = _Input(stdin)
    out = bytearray()
    try:
        out += b"Enter Melodies:\n"
        melody_line = source.line()
        out += b"Entered " + quote_line(melody_line) + b"\n"
        out += b"Min Length:\n"
        length_line = source.line()
        out += b"Entered " + quote_line(length_line) + b"\n"
        out += b"2-Part Counterpoints:\n"
        melodies = parse_melody_list(melody_line)
        if melodies is None:
            raise _Failure(NO_PARSE)
        min_length = 0
        if melodies:
            min_length = parse_min_length(length_line)
            if min_length is None:
                raise _Failure(NO_PARSE)
        two_part = list(find_two_part(melodies, min_length))
        out += format_result_list(two_part) + b"\n"
        out += b"3-Part Counterpoints:\n"
        out += format_result_list(assemble_three_part(two_part)) + b"\n"
        out += b"Press Any Key\n"
        source.char()
        out += b"Byebye\n"
    except _Failure as failure:
        return bytes(out), program_base_name(program_name) + b": " + failure.text + b"\n", 1
    return bytes(out), b"", 0
