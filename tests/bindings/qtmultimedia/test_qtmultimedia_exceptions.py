"""An exception raised while a temporary wrapper goes reaches Python unchanged, even when
deleting the wrapper's C++ object is the first use of its class (which makes the class's
Python enum types then). Kept in a file of its own: the first use happens once a process."""
import unittest

from Tarnwick.QtMultimedia import QMediaRecorder


class ExceptionsThroughTemporaries(unittest.TestCase):
    def test_calling_a_property_value_of_a_class_met_for_the_first_time(self):
        recorder = QMediaRecorder()
        # The property's value is a media format, which is not callable: the TypeError stays
        # while that first QMediaFormat goes.
        with self.assertRaises(TypeError):
            recorder.mediaFormat()
        with self.assertRaises(TypeError):
            recorder.metaData()


if __name__ == "__main__":
    unittest.main()
