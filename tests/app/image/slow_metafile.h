// A placeable Windows metafile of many filled ellipses over a 1000 x 1000
// pixel frame: a few kilobytes that keep a decoder drawing for seconds.
#pragma once
#include <QByteArray>
#include <QtEndian>

namespace zm::test {

inline QByteArray SlowMetafile(int ellipses = 1000) {
  auto put16 = [](QByteArray& b, int v) {
    const quint16 le = qToLittleEndian(quint16(v));
    b.append(reinterpret_cast<const char*>(&le), 2);
  };
  auto put32 = [](QByteArray& b, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), 4);
  };
  auto record = [&](QByteArray& b, int function, std::initializer_list<int> params) {
    put32(b, quint32(3 + params.size()));
    put16(b, function);
    for (int p : params) put16(b, p);
  };
  const int w = 2000, h = 2000;
  QByteArray records;
  record(records, 0x020B, {0, 0});  // SetWindowOrg
  record(records, 0x020C, {h, w});  // SetWindowExt
  put32(records, 7);                // CreateBrushIndirect: solid blue
  put16(records, 0x02FC);
  put16(records, 0);
  put32(records, 0x00FF0000);
  put16(records, 0);
  record(records, 0x012D, {0});  // SelectObject
  for (int i = 0; i < ellipses; ++i) record(records, 0x0418, {h - i % 50, w - i % 37, i % 50, i % 37});
  record(records, 0x0000, {});  // EOF
  QByteArray header;
  put16(header, 1);
  put16(header, 9);
  put16(header, 0x0300);
  put32(header, quint32((18 + records.size()) / 2));
  put16(header, 1);
  put32(header, 7);
  put16(header, 0);
  QByteArray place;
  put32(place, 0x9AC6CDD7u);
  for (int v : {0, 0, 0, w, h, 144}) put16(place, v);  // handle, box, 144 units an inch
  put32(place, 0);
  quint16 checksum = 0;
  for (int i = 0; i < place.size(); i += 2) checksum ^= qFromLittleEndian<quint16>(place.constData() + i);
  put16(place, checksum);
  return place + header + records;
}

}  // namespace zm::test
