// A lesson the reader refuses, and a quit of the application asked for before its main loop
// runs, for the tests of a message that comes while the program starts.
#pragma once

#include "document/project_file_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <utility>

// Writes to `path` the project fixture (fixtures/projects/every_section.tvk beside the test
// program) with its Point and Segments sections swapped, which the reader refuses; false when it
// could not be made.
inline bool WriteLessonWithSwappedSections(const QString& path) {
    QFile file(QCoreApplication::applicationDirPath() +
               QStringLiteral("/fixtures/projects/every_section.tvk"));
    if (!file.open(QIODevice::ReadOnly)) return false;
    TProjectEncoding encoding;
    const QStringList lines = ProjectFileLines(file.readAll(), encoding);
    // A section runs from its name after a rule to the next rule.
    const auto section = [&lines](const QString& name) {
        const qsizetype from = lines.indexOf(name);
        return std::pair(from, from < 0 ? -1 : lines.indexOf(QStringLiteral("----------"), from));
    };
    const auto [point, pointEnd] = section(QStringLiteral("Point"));
    const auto [figures, figuresEnd] = section(QStringLiteral("Segments"));
    if (point < 0 || pointEnd < 0 || figures < pointEnd || figuresEnd < 0) return false;
    QFile lesson(path);
    return lesson.open(QIODevice::WriteOnly) &&
           lesson.write(
               ProjectFileBytes(lines.mid(0, point) + lines.mid(figures, figuresEnd - figures) +
                                lines.mid(pointEnd, figures - pointEnd) +
                                lines.mid(point, pointEnd - point) + lines.mid(figuresEnd))) > 0;
}

// A quit asked for before the main loop runs ends every event loop started until the main loop
// runs, at once. The main loop, run for a moment, takes it back.
inline void TakeBackEarlyQuit() {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
