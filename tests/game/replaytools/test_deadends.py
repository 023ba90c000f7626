# SPDX-License-Identifier: MIT
import collections
import os
import random
import sys
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "replays")
sys.path.insert(0, TOOLS)
import deadends  # noqa: E402


def held_at(entries, frame):
    return [p for f, p in entries if f <= frame][-1]


class RandomDriverTest(unittest.TestCase):
    def test_a_driver_is_decided_by_seed_level_and_number(self):
        one = deadends.driver_script(7, 3, 5, 3600)
        self.assertEqual(one, deadends.driver_script(7, 3, 5, 3600))
        for other in [(8, 3, 5), (7, 4, 5), (7, 3, 6)]:
            with self.subTest(other=other):
                self.assertNotEqual(one, deadends.driver_script(*other, 3600))

    def test_changes_are_new_states_held_for_a_third_to_three_seconds(self):
        for phase in (36000, 600, 1):
            with self.subTest(phase=phase):
                for d in range(30):
                    drive = deadends.random_drive(deadends.driver_rng(1, 1, d), phase)
                    frames = [f for f, _ in drive]
                    self.assertEqual(frames[0], 0)
                    self.assertLess(frames[-1], phase)
                    gaps = [b - a for a, b in zip(frames, frames[1:])]
                    self.assertTrue(all(18 <= g <= 180 for g in gaps), gaps)
                    pedals = [p for _, p in drive]
                    self.assertTrue(all(a != b for a, b in zip(pedals, pedals[1:])), "a change that changes nothing")

    def test_accelerate_is_the_likeliest_and_every_state_turns_up(self):
        seen = collections.Counter(p for d in range(20)
                                   for _, p in deadends.random_drive(deadends.driver_rng(2, 1, d), 36000))
        self.assertEqual(set(seen), {"accelerate", "none", "reverse", "both"})
        self.assertEqual(seen.most_common(1)[0][0], "accelerate")


class EscapeTest(unittest.TestCase):
    def test_escape_follows_the_first_phase_and_the_script_ends_inside_the_frames(self):
        cases = [
            ("random driver", deadends.random_drive(random.Random(3), 36000), 36000),
            ("ends on the throttle", [(0, "accelerate"), (1440, "reverse"), (1500, "accelerate")], 36000),
            ("short phase", [(0, "reverse")], 120),
            ("nothing before", [], 1),
        ]
        steps = deadends.escape_steps()
        for name, first, phase in cases:
            with self.subTest(name):
                script, frames = deadends.with_escape(first, phase)
                self.assertEqual([e for e in script if e[0] < phase], first, "the first phase was changed")
                at = phase
                for pedals, n in steps:
                    self.assertEqual(held_at(script, at), pedals, f"step at {at}")
                    self.assertEqual(held_at(script, at + n - 1), pedals, f"end of step at {at}")
                    at += n
                self.assertEqual(frames, at)
                self.assertLess(script[-1][0], frames)
                # the stuck check plays the script two minutes short: that must still be the last hold
                self.assertGreater(steps[-1][1], 2 * deadends.STILL_FOR)
                self.assertGreaterEqual(frames - script[-1][0], steps[-1][1])

    def test_a_stuck_player_tries_throttle_reverse_rocking_and_a_long_last_push(self):
        steps = deadends.escape_steps()
        self.assertEqual(steps[0], ("accelerate", 20 * 60))
        self.assertIn(("reverse", 5 * 60), steps)
        rocks = sum(1 for a, b in zip(steps, steps[1:]) if {a[0], b[0]} == {"accelerate", "reverse"} and a[1] <= 60)
        self.assertGreaterEqual(rocks, 10)
        # longer than the slowest winning run (72 s) plus room to back out and try again
        self.assertEqual(steps[-1][0], "accelerate")
        self.assertGreaterEqual(steps[-1][1], 150 * 60)

    def test_a_change_at_or_after_the_escape_is_refused(self):
        for frame in (600, 601):
            with self.subTest(frame=frame):
                with self.assertRaises(ValueError):
                    deadends.with_escape([(0, "accelerate"), (frame, "none")], 600)


class StuckTest(unittest.TestCase):
    def test_shaking_in_place_is_stuck_and_creeping_or_rolling_is_not(self):
        cases = [
            ([15, 15, 15], True),
            ([3243, 3244, 3242], True),
            ([2735, 2731, 2732], True),  # a jolt, then back
            ([3244, 3243, 3242], True),  # a unit a minute is shaking, not creeping
            ([2488, 2485, 2479], False),  # creeping: it got out later
            ([2232, 2206, 2170], False),
            ([2200, 2230, 2200], False),  # rocking a few metres to and fro
            ([100, 100, 111], False),
        ]
        for distances, want in cases:
            with self.subTest(distances=distances):
                self.assertEqual(deadends.stuck(distances), want)


class ReadoutTest(unittest.TestCase):
    def test_metres_as_the_game_shows_them(self):
        for distance, metres in [(3242, 324), (15, 1), (10, 1), (9, 0), (0, 0), (-20, 0), (109, 10)]:
            with self.subTest(distance=distance):
                self.assertEqual(deadends.readout(distance), metres)

    def test_groups_join_neighbours_within_the_width(self):
        cases = [
            ([], 2, []),
            ([5, 1, 2, 3], 2, [(1, 5, 4)]),
            ([1, 4, 4, 40], 2, [(1, 1, 1), (4, 4, 2), (40, 40, 1)]),
            ([10, 12, 14, 17], 2, [(10, 14, 3), (17, 17, 1)]),
            ([3, 3], 0, [(3, 3, 2)]),
        ]
        for metres, within, want in cases:
            with self.subTest(metres=metres, within=within):
                self.assertEqual(deadends.groups(metres, within), want)
        self.assertEqual(deadends.fmt_groups([(1, 1, 1), (4, 6, 2)]), "1 m x1, 4-6 m x2")


if __name__ == "__main__":
    unittest.main()
