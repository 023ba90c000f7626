# SPDX-License-Identifier: MIT
import os
import random
import sys
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "replays")
sys.path.insert(0, TOOLS)
import find_drive  # noqa: E402
from forgiveness import changes  # noqa: E402


def chain(segment, gap, rng, segments=30):
    """Builds a script the way the search does: a random allowed pattern per segment, each with
    its lookahead; returns the script and every evaluated script (with lookahead)."""
    entries, evaluated = [(0, "none")], []
    t = 150
    for _ in range(segments):
        allowed = []
        for _name, pat in find_drive.patterns(segment, gap):
            seg = [(t + off, ped) for off, ped in pat]
            if find_drive.gaps_ok(entries + seg, gap):
                allowed.append((seg, find_drive.lookahead_of(entries, seg, pat, t + segment, gap)))
        assert allowed, f"no pattern fits at frame {t} after {entries[-3:]}"
        seg, ahead = rng.choice(allowed)
        evaluated.append(entries + seg + ahead)
        entries = entries + seg
        t += segment
    return entries, evaluated


def closest(entries):
    frames = [f for f, _ in changes(entries)]
    return min((b - a for a, b in zip(frames, frames[1:])), default=10**9)


class MinGapTest(unittest.TestCase):
    def test_no_two_changes_closer_than_the_gap_across_segments(self):
        for segment, gap in [(60, 12), (45, 12), (60, 20), (30, 12)]:
            with self.subTest(segment=segment, gap=gap):
                rng = random.Random(segment * 100 + gap)
                for _ in range(40):
                    entries, evaluated = chain(segment, gap, rng)
                    self.assertGreaterEqual(closest(entries), gap)
                    for e in evaluated:
                        self.assertGreaterEqual(closest(e), gap, "a lookahead broke the gap")

    def test_person_patterns_include_hold_lift_pulse_and_tap(self):
        names = {n.rstrip("0123456789") for n, _ in find_drive.patterns(60, 12)}
        self.assertEqual(names, {"accelerate", "none", "pulse", "lift", "reverse"})

    def test_gap_zero_keeps_the_frame_exact_patterns(self):
        self.assertLess(closest([(0, "none")] + [(150 + o, p) for o, p in dict(find_drive.patterns(60, 0))["pulse3"]]), 12)


class JitterSinceTest(unittest.TestCase):
    def test_only_recent_changes_move_and_never_before_the_fixed_ones(self):
        script = [(0, "none"), (150, "accelerate"), (550, "none"), (555, "accelerate"), (579, "none"),
                  (600, "accelerate")]
        for since in (0, 551, 556, 600, 700):
            with self.subTest(since=since):
                for seed in range(200):
                    moved = find_drive.jitter_since(script, 15, random.Random(seed), since)
                    fixed = [e for e in script if e[0] < since]
                    self.assertEqual(moved[:len(fixed)], fixed)
                    self.assertEqual([p for _, p in moved], [p for _, p in script])
                    frames = [f for f, _ in moved]
                    self.assertTrue(all(a < b for a, b in zip(frames, frames[1:])), moved)


class PolishMovesTest(unittest.TestCase):
    def test_every_edit_is_one_change_dropped_or_moved_within_its_neighbours(self):
        script = [(0, "none"), (150, "accelerate"), (1045, "none"), (1057, "accelerate"), (1400, "reverse")]
        moves = list(find_drive.polish_moves(script, 6))
        for name, cand in moves:
            with self.subTest(name):
                frames = [f for f, _ in cand]
                self.assertTrue(all(a < b for a, b in zip(frames, frames[1:])), cand)
                self.assertEqual(cand, changes(cand), "an edit left a repeat")
                self.assertEqual(cand[0], (0, "none"), "the start state moved")
                kept = set(cand) & set(script)
                self.assertGreaterEqual(len(kept), len(script) - 3, cand)
        # dropping the 5-frame lift's release merges it away entirely
        self.assertIn([(0, "none"), (150, "accelerate"), (1400, "reverse")], [c for _, c in moves])
        self.assertIn([(0, "none"), (144, "accelerate"), (1045, "none"), (1057, "accelerate"), (1400, "reverse")],
                      [c for _, c in moves])
        # a 12-frame step would put the release on the re-press 12 frames after it: not offered
        wide = [e for _, c in find_drive.polish_moves(script, 12) for e in c]
        self.assertNotIn((1057, "none"), wide)
        self.assertNotIn((1045, "accelerate"), wide)


if __name__ == "__main__":
    unittest.main()
