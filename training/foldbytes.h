// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>
#include <type_traits>

// Numbers and byte strings written as they lie in memory, for files that only
// the program that wrote them reads back, on the same machine; the reader
// checks every size against the bytes there are, and says when one did not
// fit.
namespace training {

class FoldWriter
{
public:
    template<typename T>
    void put(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        out.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    void putCount(size_t n) { put(quint64(n)); }
    // a count, then the bytes
    void putBytes(QByteArrayView bytes)
    {
        putCount(size_t(bytes.size()));
        out.append(bytes);
    }

    QByteArray out;
};

class FoldReader
{
public:
    explicit FoldReader(QByteArrayView bytes)
        : in(bytes)
    { }

    template<typename T>
    T get()
    {
        static_assert(std::is_arithmetic_v<T>);
        T value{};
        if (in.size() - at < qsizetype(sizeof value)) {
            ok = false;
            return value;
        }
        std::memcpy(&value, in.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }
    // A count of items of `itemBytes` each that the bytes left can hold.
    size_t getCount(size_t itemBytes)
    {
        const quint64 n = get<quint64>();
        if (!ok || n > quint64(in.size() - at) / itemBytes) {
            ok = false;
            return 0;
        }
        return size_t(n);
    }
    QByteArrayView getBytes(size_t n)
    {
        if (!ok || n > size_t(in.size() - at)) {
            ok = false;
            return {};
        }
        const QByteArrayView bytes = in.sliced(at, qsizetype(n));
        at += qsizetype(n);
        return bytes;
    }
    // what putBytes wrote
    QByteArrayView getBytes() { return getBytes(getCount(1)); }
    bool atEnd() const { return at == in.size(); }

    bool ok = true;

private:
    QByteArrayView in;
    qsizetype at = 0;
};

} // namespace training
