"""Checks the reference model against the program's documented worked
examples, so that the differential test compares with something trusted."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import reference as ref  # noqa: E402


def listing(melodies, min_length):
    return list(ref.find_two_part(melodies, min_length))


def run_lines(*lines, name="/usr/bin/counterpoint"):
    return ref.run(b"".join(lines), name)


class CompleteRunTest(unittest.TestCase):
    def test_the_documented_run(self):
        out, err, status = run_lines(b"[[0,2,4],[4,7,7],[7,11,12]]\n", b"3\n", b"\n")
        self.assertEqual(status, 0)
        self.assertEqual(err, b"")
        self.assertEqual(out.decode().split("\n"), [
            "Enter Melodies:",
            'Entered "[[0,2,4],[4,7,7],[7,11,12]]"',
            "Min Length:",
            'Entered "3"',
            "2-Part Counterpoints:",
            "[(0,1,0,0,5,3),(0,1,0,0,9,3),(0,2,0,0,4,3),(0,2,0,0,8,3),(1,0,0,0,5,3),"
            "(1,2,0,0,4,3),(1,2,0,0,8,3),(2,0,0,0,6,3),(2,1,0,0,6,3),(2,1,0,0,10,3)]",
            "3-Part Counterpoints:",
            "[(0,1,2,0,0,0,5,8),(0,2,1,0,0,0,4,9),(1,0,2,0,0,0,5,8),(2,0,1,0,0,0,6,10)]",
            "Press Any Key",
            "Byebye",
            "",
        ])

    def test_empty_melody_list_never_reads_the_length(self):
        out, err, status = run_lines(b"[]\n", b"abc\n", b"x")
        self.assertEqual(status, 0)
        self.assertEqual(err, b"")
        self.assertIn(b'Entered "abc"\n2-Part Counterpoints:\n[]\n3-Part Counterpoints:\n[]\n', out)

    def test_single_melody_is_not_paired_with_itself_at_equal_starts(self):
        out, _, status = run_lines(b"[[0,2,4]]\n", b"3\n", b"\n")
        self.assertEqual(status, 0)
        self.assertIn(b"2-Part Counterpoints:\n[]\n3-Part Counterpoints:\n[]\n", out)

    def test_line_ends(self):
        # CRLF is one line end; a last line without LF is read whole, CR kept.
        out, _, status = run_lines(b"[[0,2,4]] \r\n", b"3\r\n", b"k")
        self.assertEqual(status, 0)
        self.assertIn(b'Entered "[[0,2,4]] "\n', out)
        self.assertIn(b'Entered "3"\n', out)
        out, err, status = run_lines(b"[]\n", b"3\r")
        self.assertIn(b'Entered "3\\r"\n', out)
        self.assertEqual((err, status), (b"counterpoint: <stdin>: hGetChar: end of file\n", 1))

    def test_failures(self):
        prefix = b"Enter Melodies:\n"
        two_lines = prefix + b'Entered "[[1]]"\nMin Length:\nEntered "2"\n'
        table = [
            # input, stdout, failure text
            (b"", prefix, b"<stdin>: hGetLine: end of file"),
            (b"[[1]]\n", prefix + b'Entered "[[1]]"\nMin Length:\n', b"<stdin>: hGetLine: end of file"),
            (b"\n3\n\n", prefix + b'Entered ""\nMin Length:\nEntered "3"\n2-Part Counterpoints:\n',
             b"Prelude.read: no parse"),
            (b"[[1]]\n2\n", two_lines + b"2-Part Counterpoints:\n[]\n3-Part Counterpoints:\n[]\nPress Any Key\n",
             b"<stdin>: hGetChar: end of file"),
            (b"[[1]]\nx\n\n", prefix + b'Entered "[[1]]"\nMin Length:\nEntered "x"\n2-Part Counterpoints:\n',
             b"Prelude.read: no parse"),
            (b'[["\\]\nx\n\n', prefix + b'Entered "[[\\"\\\\]"\nMin Length:\nEntered "x"\n2-Part Counterpoints:\n',
             b"Prelude.read: no parse"),
        ]
        for stdin, expected_out, text in table:
            with self.subTest(stdin=stdin):
                out, err, status = ref.run(stdin, "dir\\sub/bin\\cp")
                self.assertEqual(out, expected_out)
                self.assertEqual(err, b"cp: " + text + b"\n")
                self.assertEqual(status, 1)


class AssemblyTest(unittest.TestCase):
    def test_three_record_example(self):
        records = [(0, 1, 0, 2, 5, 4), (0, 2, 0, 0, 8, 4), (1, 2, 2, 0, 4, 4)]
        result = list(ref.assemble_three_part(records))
        self.assertEqual(result, [(0, 1, 2, 0, 2, 0, 5, 8)])
        self.assertEqual(ref.format_result_list(result), b"[(0,1,2,0,2,0,5,8)]")

    def test_empty(self):
        self.assertEqual(list(ref.assemble_three_part([])), [])


class SearchTest(unittest.TestCase):
    def test_documented_listings(self):
        def pairs(melodies, min_length, codes):
            return [(0, 1, 0, 0, c, min_length) for c in codes] + [(1, 0, 0, 0, c, min_length) for c in codes]

        nineteen = [
            (0, 0, 0, 1, 5, 4), (0, 0, 0, 1, 6, 4), (0, 0, 0, 1, 10, 4), (0, 0, 0, 2, 5, 3),
            (0, 0, 0, 2, 6, 3), (0, 0, 0, 2, 10, 3), (0, 0, 1, 0, 4, 4), (0, 0, 1, 0, 5, 4),
            (0, 0, 1, 0, 9, 4), (0, 0, 1, 2, 5, 3), (0, 0, 1, 2, 6, 3), (0, 0, 1, 2, 10, 3),
            (0, 0, 2, 0, 4, 3), (0, 0, 2, 0, 5, 3), (0, 0, 2, 0, 8, 3), (0, 0, 2, 0, 9, 3),
            (0, 0, 2, 1, 4, 3), (0, 0, 2, 1, 5, 3), (0, 0, 2, 1, 9, 3),
        ]
        table = [
            ([], 3, []),
            ([], -2147483648, []),
            ([[0, 2, 4], [4, 5, 7]], 3, [(0, 1, 0, 0, 5, 3), (0, 1, 0, 0, 6, 3), (0, 1, 0, 0, 10, 3),
                                         (1, 0, 0, 0, 4, 3), (1, 0, 0, 0, 5, 3), (1, 0, 0, 0, 8, 3),
                                         (1, 0, 0, 0, 9, 3)]),
            ([[0, 2, 4], [0, 2, 4]], 3, pairs(None, 3, [4, 5, 6, 9, 10])),
            ([[0, 2, 4]], 3, []),
            ([[0, 2], [7, 9]], 2, pairs(None, 2, [4, 5, 6, 9, 10])),
            ([[0, 2, 4, 5, 7]], 3, nineteen),
            ([[0, 2, 4], [], [1]], 4, []),
            ([[], [5]], 1, []),
            ([[1, 2]], -2147483648, []),
        ]
        for melodies, min_length, expected in table:
            with self.subTest(melodies=melodies, min_length=min_length):
                self.assertEqual(listing(melodies, min_length), expected)

    def test_starts_past_the_end(self):
        result = listing([[1, 2]], 0)
        self.assertEqual(len(result), 78)
        self.assertEqual(result[:4], [(0, 0, 0, 1, 1, 1), (0, 0, 0, 1, 2, 0), (0, 0, 0, 1, 3, 0),
                                      (0, 0, 0, 1, 4, 1)])
        self.assertTrue(all(r[2] != r[3] for r in result))
        past_end = [r for r in result if r[2] == 2 or r[3] == 2]
        self.assertTrue(past_end)
        self.assertTrue(all(r[5] in (0, 1) for r in past_end))

    def test_alignment_lengths(self):
        table = [
            ([0, 2, 4], [4, 5, 7], 0, 0, 5, 3),
            ([0, 2], [7, 9], 0, 0, 8, 1),
            ([0, 2], [7, 9], 0, 0, 4, 2),
            ([2, 0], [0, 2], 0, 0, 4, 2),
            ([0, 0], [4, 7], 0, 0, 1, 2),
            ([0, 2, 4, 5], [0, 2], 0, 0, 4, 2),
            ([9, 0, 2, 4], [1, 1, 4, 5, 7], 1, 2, 5, 3),
        ]
        for first, second, i, j, c, expected in table:
            with self.subTest(first=first, second=second, c=c):
                self.assertEqual(ref.alignment_length(first, second, i, j, c), expected)
        for c in range(1, 14):
            with self.subTest(past_end=c):
                expected = 0 if c in (2, 3, 7, 11, 12) else 1
                self.assertEqual(ref.alignment_length([1], [1, 2], 5, 0, c), expected)
                if expected == 0:
                    self.assertEqual(ref.alignment_length([0, 4, 7], [0, 4, 7], 0, 0, c), 0)

    def test_steps_and_course(self):
        self.assertEqual(list(ref.melodic_steps([])), [0])
        self.assertEqual(list(ref.melodic_steps([60])), [0])
        self.assertEqual(list(ref.melodic_steps([60, 62, 59, 59])), [0, 2, -3, 0])
        self.assertEqual(list(ref.melodic_steps([2147483647, -2147483648])), [0, 1])
        self.assertEqual(list(ref.interval_course([60, 62, 64], [67, 65, 64], 8)), [8, 8, 4, 1])
        self.assertEqual(list(ref.interval_course([60, 62, 64], [50, 48, 47], 8)), [8, 8, 4, 1])
        self.assertEqual(list(ref.interval_course([60, 62], [55, 57, 59], 1)), [1, 1, 1])
        self.assertEqual(list(ref.interval_course([], [60, 62], 5)), [5, 5])
        self.assertEqual(list(ref.interval_course([], [], 5)), [5, 5])


class RulesTest(unittest.TestCase):
    def test_forbidden_table(self):
        steps = ref.FORBIDDEN_STEPS
        self.assertEqual(len(steps), 152)
        self.assertEqual(len(set(steps)), 152)
        self.assertEqual((steps[0], steps[-1]), ((-1, -10), (0, 47)))
        self.assertEqual((steps[56], steps[57]), ((0, 31), (1, -11)))
        self.assertEqual((steps[64], steps[65]), ((1, 32), (-1, -25)))
        forbidden = [(1, 8), (1, -4), (-1, -6), (0, -6), (1, -6), (1, 32), (-1, 33), (0, 33), (1, 33),
                     (1, -11), (0, -12), (1, 47), (0, -25)]
        allowed = [(-1, 8), (0, 8), (-1, -4), (0, -4), (-1, 6), (0, 6), (1, 6), (0, 32), (-1, -11),
                   (0, 48), (1, -26), (1, 100), (2, 2)]
        for step in forbidden:
            self.assertTrue(ref.is_forbidden(step), step)
        for step in allowed:
            self.assertFalse(ref.is_forbidden(step), step)

    def test_count_admissible_steps(self):
        table = [
            ([], 0, 0), ([], 1, 1), ([(0, 2)], 0, 0), ([(0, 8), (1, 8)], 0, 1), ([(0, 5), (1, 1)], 0, 1),
            ([(0, 13), (-1, 8), (1, 6), (0, 48)], 0, 4), ([(0, 13), (-1, 8), (1, 6), (0, 48)], 1, 5),
            ([(0, 1), (0, 7), (0, 1)], 0, 1),
        ]
        for steps, start, expected in table:
            with self.subTest(steps=steps, start=start):
                self.assertEqual(ref.count_admissible_steps(steps, start), expected)


class NotationTest(unittest.TestCase):
    def test_melody_lists(self):
        table = [
            (b"[[60,62,64],[67,65,64]]", [[60, 62, 64], [67, 65, 64]]),
            (b" \t[ [ 60 ,\xa062 ] ]\x0b \t", [[60, 62]]),
            (b"[]", []), (b"[[]]", [[]]), (b"[[1,2],[3]]", [[1, 2], [3]]),
            (b"([[1,2]])", [[1, 2]]), (b"[([1,2])]", [[1, 2]]), (b"[[(1),((-2))]]", [[1, -2]]),
            (b"[[-5]]", [[-5]]), (b"[[- 5]]", [[-5]]), (b"[[-(5)]]", [[-5]]), (b"[[- -5]]", [[5]]),
            (b"[[0x3C]]", [[60]]), (b"[[0X3c]]", [[60]]), (b"[[0o74]]", [[60]]), (b"[[6e1]]", [[60]]),
            (b"[[6E+1]]", [[60]]), (b"[[60e0]]", [[60]]), (b"[[60e-0]]", [[60]]),
            (b"[[4294967296,2147483648,-2147483648]]", [[0, -2147483648, -2147483648]]),
            (b"[[1e32,7e31,1" + b"0" * 5000 + b"]]", [[0, -2147483648, 0]]),
            (b"[[1e99999999999999999999999]]", [[0]]),
            (b"[[0x" + b"f" * 3000 + b"]]", [[-1]]),
            (b"[[" + b"(" * 2000 + b"7" + b")" * 2000 + b"]]", [[7]]),
            (b"[[" + b"- " * 2001 + b"7]]", [[-7]]),
        ]
        for line, expected in table:
            with self.subTest(line=line[:60]):
                self.assertEqual(ref.parse_melody_list(line), expected)

    def test_rejected_melody_lists(self):
        for line in [b"", b" ", b"[[--5]]", b"[[+5]]", b"[[-+5]]", b"[[60,62],]", b"[[60 62]]", b"[[60,,62]]",
                     b"[[60,62]] x", b"[[60,62]]]", b"[[60.0]]", b"[[600e-1]]", b"[[0x]]", b"[[0o8]]",
                     b"[[1e]]", b"[[1.]]", b"[[1e+]]", b"[1,2]", b"[[1]", b"([[1]]", b"[[1]])", b"(([[1]])",
                     b"[[(1]]", b"[[1)]]", b"[[-]]", b"[-[1]]", b"[[1];[2]]", b"{[[1]]}", b"[[1\xe9]]",
                     b"[[1]]\x00", b"[[5a]]", b"[[0e-5]]", b"5", b"[5]", b"[[[5]]]", b"[[1,2],(3)]"]:
            with self.subTest(line=line):
                self.assertIsNone(ref.parse_melody_list(line))

    def test_min_lengths(self):
        for line, expected in [(b"4", 4), (b"  4 \t", 4), (b"(4)", 4), (b"4e0", 4), (b"0x4", 4), (b"-1", -1),
                               (b"4294967300", 4), (b"- - (-0o7)", -7), (b"-2147483648", -2147483648)]:
            with self.subTest(line=line):
                self.assertEqual(ref.parse_min_length(line), expected)
        for line in [b"4.0", b"four", b"4 5", b"", b"[4]", b"--4", b"4-"]:
            with self.subTest(line=line):
                self.assertIsNone(ref.parse_min_length(line))

    def test_quote_line(self):
        table = [
            (b"[[60,62]]", b'"[[60,62]]"'),
            (b"a\tb", b'"a\\tb"'),
            (b"\\", b'"\\\\"'),
            (b"\xe91", b'"\\233\\&1"'),
            (b"\xe9x\xe9", b'"\\233x\\233"'),
            (b'"', b'"\\""'),
            (b"\x0eH\x0eh\x0e", b'"\\SO\\&H\\SOh\\SO"'),
            (b"\x00\x01\x06\x07\x08\x0a\x0b\x0c\x0d", b'"\\NUL\\SOH\\ACK\\a\\b\\n\\v\\f\\r"'),
            (b"\x0f\x10\x1b\x1f\x7f~ ", b'"\\SI\\DLE\\ESC\\US\\DEL~ "'),
            (b"\x80\xa0\xff9", b'"\\128\\160\\255\\&9"'),
            (b"\x009", b'"\\NUL9"'),
            (b"", b'""'),
        ]
        for line, expected in table:
            with self.subTest(line=line):
                self.assertEqual(ref.quote_line(line), expected)
        self.assertEqual(len(ref.CONTROL_NAMES), 32)
        self.assertEqual(ref.CONTROL_NAMES[14:16], [b"SO", b"SI"])
        self.assertEqual(ref.CONTROL_NAMES[21], b"NAK")

    def test_format_result_list(self):
        self.assertEqual(ref.format_result_list([]), b"[]")
        self.assertEqual(ref.format_result_list([(0, 1, 0, 2, 8, 5)]), b"[(0,1,0,2,8,5)]")
        self.assertEqual(ref.format_result_list([(1,) * 8, (-2147483648, 0, 7, 0, 0, 0, 0, -3)]),
                         b"[(1,1,1,1,1,1,1,1),(-2147483648,0,7,0,0,0,0,-3)]")


if __name__ == "__main__":
    unittest.main()
