"""Coroutine signal handlers run as asyncio tasks; Config sets their done callback."""
import asyncio
import unittest

import Tarnwick
from Tarnwick.TestFixtures import TestFixtureVirtualObject


class CoroutineHandlers(unittest.TestCase):
    def tearDown(self):
        Tarnwick.Config.setTaskDoneCallback(None)

    def test_handler_runs_as_task_with_the_current_done_callback(self):
        obj = TestFixtureVirtualObject()
        ran, first, second = [], [], []

        async def handler(value):
            await asyncio.sleep(0)
            ran.append(value)
            return value

        async def main():
            obj.connect("valueChanged(int)", handler)
            Tarnwick.Config.setTaskDoneCallback(lambda task: first.append(task.result()))
            obj.valueChanged(1)
            # A new callback serves tasks scheduled from now on; the earlier task keeps its own.
            Tarnwick.Config.setTaskDoneCallback(lambda task: second.append(task.result()))
            obj.valueChanged(2)
            for _ in range(5):
                await asyncio.sleep(0)

        asyncio.run(main())
        self.assertEqual(ran, [1, 2])
        self.assertEqual(first, [1])
        self.assertEqual(second, [2])

    def test_plain_results_are_dropped(self):
        obj = TestFixtureVirtualObject()
        results = []
        obj.connect("valueChanged(int)", lambda v: results.append(v) or v)
        obj.valueChanged(3)
        self.assertEqual(results, [3])


if __name__ == "__main__":
    unittest.main()
