// The address-keyed map behind the wrapper registries, against std::unordered_map over a
// long run of inserts and removals whose keys crowd into few home slots.
#include "TarnwickPointerMap.h"

#include <QtTest>

#include <random>
#include <unordered_map>

class TestPointerMap : public QObject
{
  Q_OBJECT

private slots:
  void agreesWithAReferenceMapThroughGrowthAndRemoval()
  {
    TarnwickPointerMap<int> map;
    std::unordered_map<const void*, int> reference;
    std::mt19937 random(7);
    // Keys from a small range of addresses, so that probe runs are long and wrap around.
    auto key = [&] { return reinterpret_cast<const void*>(std::uintptr_t(8 + 8 * (random() % 600))); };
    for (int step = 0; step < 20000; step++) {
      const void* k = key();
      switch (random() % 3) {
      case 0:
      case 1:
        map.insert(k, step);
        reference[k] = step;
        break;
      default:
        QCOMPARE(map.remove(k), reference.erase(k) == 1);
        break;
      }
      if (step % 97 == 0) {
        QCOMPARE(map.size(), reference.size());
        for (std::uintptr_t a = 8; a <= 8 * 600; a += 8) {
          const void* probe = reinterpret_cast<const void*>(a);
          const auto it = reference.find(probe);
          const int* found = map.find(probe);
          QCOMPARE(found != nullptr, it != reference.end());
          if (found) {
            QCOMPARE(*found, it->second);
          }
        }
      }
    }
    std::size_t visited = 0;
    map.forEach([&](const void* k, int v) {
      QCOMPARE(reference.at(k), v);
      visited++;
    });
    QCOMPARE(visited, reference.size());
  }

  void lookupsStayShortWhateverTheLayout_data()
  {
    QTest::addColumn<int>("stride");
    QTest::newRow("one allocator size") << 8;
    QTest::newRow("a page") << 4096;
    // Strides the addresses of a multiplicative hash's sequence map next to each other.
    QTest::newRow("233 words") << 233 * 8;
    QTest::newRow("610 words") << 610 * 8;
    QTest::newRow("987 words") << 987 * 8;
  }

  void lookupsStayShortWhateverTheLayout()
  {
    QFETCH(int, stride);
    TarnwickPointerMap<int> map;
    // As full as the map gets before it grows: 8,000 entries in 16,384 slots.
    const int count = 8000;
    const std::uintptr_t base = 0x555555554000;
    for (int i = 0; i < count; i++) {
      map.insert(reinterpret_cast<const void*>(base + std::uintptr_t(i) * stride), i);
    }
    std::size_t read = 0;
    for (int i = 0; i < count; i++) {
      read += map.probeLength(reinterpret_cast<const void*>(base + std::uintptr_t(i) * stride));
    }
    // As for keys at random: half full, a lookup reads one and a half slots.
    QVERIFY2(double(read) / count < 2.0, qPrintable(QString::number(double(read) / count)));
  }

  void memoryStaysWithinFourSlotsAnEntry()
  {
    // Every wrapped object has an entry: the table holds at most four slots for each, just after it
    // grew, and two once it has filled up to where it grows.
    TarnwickPointerMap<int> map;
    const std::uintptr_t base = 0x555555554000;
    for (int i = 1; i <= 100100; i++) {
      map.insert(reinterpret_cast<const void*>(base + std::uintptr_t(i) * 16), i);
      QVERIFY2(map.capacity() <= 4 * map.size() || map.capacity() == 16, qPrintable(QString::number(i)));
    }
  }

  void nullKeysAreNeverStoredAndValueFallsBack()
  {
    TarnwickPointerMap<int> map;
    map.insert(nullptr, 1);
    QVERIFY(map.isEmpty());
    QCOMPARE(map.find(nullptr), nullptr);
    QVERIFY(!map.remove(nullptr));
    QCOMPARE(map.value(&map, -1), -1);
    map.insert(&map, 3);
    QCOMPARE(map.value(&map, -1), 3);
    map.clear();
    QVERIFY(map.isEmpty());
    QCOMPARE(map.find(&map), nullptr);
  }
};

QTEST_APPLESS_MAIN(TestPointerMap)
#include "test_pointer_map.moc"
