// The text of an INI file in the form Qt's settings read and write, so that the settings file
// stays the one earlier versions wrote: "[section]" lines and "key=value" lines in UTF-8. A key's
// groups are joined by '\' ('/' in the entries); characters other than letters, digits, '_', '-'
// and '.' are written %XX or %UXXXX. Values are escaped as in C and quoted when they hold ';', ','
// or '=' or begin or end with a blank; one that begins with '@' gets another. The keys of the
// section [General] have no group.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Entries by their whole key (groups and name joined by '/'), each with its value's text.
using TIniEntries = QMap<QString, QString>;

// What a file's text holds. Lines that are not a section or an entry are passed over; of two
// entries with one key the later counts. A comma outside quotes is part of the text.
TIniEntries ReadIniText(const QByteArray& text);
QByteArray IniText(const TIniEntries& entries);
