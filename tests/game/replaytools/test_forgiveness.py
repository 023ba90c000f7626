# SPDX-License-Identifier: MIT
import os
import random
import sys
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "replays")
sys.path.insert(0, TOOLS)
import forgiveness  # noqa: E402

LEVEL3 = [(150, "accelerate"), (550, "none"), (555, "accelerate"), (579, "none"), (600, "accelerate"),
          (640, "none"), (645, "accelerate")]


class JitterTest(unittest.TestCase):
    def check(self, entries, j, seed):
        moved = forgiveness.jitter(entries, j, random.Random(seed))
        self.assertEqual([p for _, p in moved], [p for _, p in entries], "pedals keep their order")
        frames = [f for f, _ in moved]
        self.assertGreaterEqual(frames[0], 0)
        self.assertTrue(all(a < b for a, b in zip(frames, frames[1:])), f"order lost: {moved}")
        prev = -1
        for (orig, _), (f, _) in zip(entries, moved):
            # a change moves at most j, unless it was put right behind its neighbour or at frame 0
            if abs(f - orig) > j:
                self.assertIn(f, (prev + 1, 0), f"{orig} -> {f} in {moved}")
                self.assertGreater(f, orig)
            prev = f
        return moved

    def test_order_and_clamp_hold_for_close_and_early_changes(self):
        cases = [
            ("five-frame release", [(150, "accelerate"), (1045, "none"), (1050, "accelerate")], 15),
            ("changes one frame apart", [(3, "accelerate"), (4, "none"), (5, "reverse"), (6, "none")], 6),
            ("start at frame 0", [(0, "accelerate"), (2, "none")], 15),
            ("level 3 opening", LEVEL3, 15),
        ]
        for name, entries, j in cases:
            with self.subTest(name):
                for seed in range(300):
                    self.check(entries, j, seed)

    def test_offsets_reach_both_ends_and_no_further(self):
        entries = [(1000 * i + 100, "accelerate" if i % 2 else "none") for i in range(40)]
        seen = set()
        for seed in range(20):
            moved = self.check(entries, 6, seed)
            seen |= {f - o for (o, _), (f, _) in zip(entries, moved)}
        self.assertEqual(seen, set(range(-6, 7)))

    def test_zero_jitter_keeps_the_script(self):
        self.assertEqual(forgiveness.jitter(LEVEL3, 0, random.Random(1)), LEVEL3)

    def test_copies_are_reproducible_and_independent(self):
        def copy(seed, level, j, k):
            return forgiveness.jitter(LEVEL3, j, forgiveness.copy_rng(seed, level, j, k))
        self.assertEqual(copy(7, 3, 6, 0), copy(7, 3, 6, 0))
        others = [copy(8, 3, 6, 0), copy(7, 4, 6, 0), copy(7, 3, 6, 1)]
        self.assertTrue(all(o != copy(7, 3, 6, 0) for o in others))


class ChangesTest(unittest.TestCase):
    def test_repeats_and_same_frame_lines_collapse(self):
        cases = [
            ([(0, "none"), (10, "none"), (20, "accelerate")], [(0, "none"), (20, "accelerate")]),
            ([(20, "accelerate"), (5, "none")], [(5, "none"), (20, "accelerate")]),
            ([(5, "accelerate"), (5, "none"), (9, "none")], [(5, "none")]),
        ]
        for given, want in cases:
            with self.subTest(given=given):
                self.assertEqual(forgiveness.changes(given), want)


if __name__ == "__main__":
    unittest.main()
