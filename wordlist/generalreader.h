// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include "wordlist/wordlistfile.h"

namespace wordlist {

// The general reader alone: any well-formed list file, through the XML
// parser. readWordList hands it what the written-form scanner does not take.
ReadResult readWordListXml(const QByteArray &bytes);

} // namespace wordlist
