// The comparison that lets a point dialog closed without a change leave the point alone: two
// points read from project texts are the same exactly when the project text writes them the
// same, whichever of its values on the point's lines differs.
#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "document/project_file_text.h"
#include "document/project_reader.h"
#include "document/project_writer.h"
#include "document/store_routines.h"
#include "tests/document/document_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList Written() {
    TstringData t;
    BuildProjectText(t);
    return t;
}

bool Read(const QStringList& lines) {
    StartDocumentTest();
    TstringData text;
    text.append(lines);
    return ParseProjectText(text, TProjectTextForm::File);
}

// Another value of the same sort: a flag turned over, a number one up, a decimal one digit
// longer, a letter another letter.
QString Other(const QString& token) {
    bool isInt = false;
    const int n = token.toInt(&isInt);
    if (isInt) return QString::number(n == 1 ? 0 : n + 1);
    if (token.contains(u'.')) return token + u'1';
    return token == QStringLiteral("s") ? QStringLiteral("u") : QStringLiteral("s");
}

TEST(SamePointRecord, DiffersExactlyWhereTheProjectTextDoes) {
    QFile fixture(QDir(QCoreApplication::applicationDirPath())
                      .filePath(QStringLiteral("fixtures/projects/every_section.tvk")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    TProjectEncoding encoding;
    ASSERT_TRUE(Read(ProjectFileLines(fixture.readAll(), encoding)));
    const QStringList good = Written();
    const qsizetype points = good.indexOf(QStringLiteral("Point"));
    ASSERT_GE(points, 0);
    // A point and a parametric curve. A point's block: its letter; kind, label place and form;
    // caption; x, y and radius; parameter bounds; parameter letter and step; the attributes.
    for (const auto& [letter, slot] : {std::pair{"P", 1}, std::pair{"B", 9}}) {
        const qsizetype at = good.indexOf(QString::fromLatin1(letter), points);
        ASSERT_TRUE(Read(good));
        const TPointFunction before = PntFunctions[slot];
        ASSERT_NE(before.kind, pkEmpty) << letter;
        std::vector<QStringList> changed;
        for (qsizetype line = at + 1; line <= at + 9; ++line) {
            const bool text = line >= at + 2 && line <= at + 7;
            if (text) {
                changed.push_back(good);
                changed.back()[line] += u'1';
                continue;
            }
            const QStringList tokens = good[line].split(u' ', Qt::SkipEmptyParts);
            for (qsizetype k = 0; k < tokens.size(); ++k) {
                QStringList other = tokens;
                other[k] = Other(tokens[k]);
                changed.push_back(good);
                changed.back()[line] = other.join(u' ');
            }
        }
        ASSERT_GE(changed.size(), 25u);
        for (const QStringList& lines : changed) {
            SCOPED_TRACE(std::string(letter) + ": " +
                         lines[std::mismatch(lines.begin(), lines.end(), good.begin()).first -
                               lines.begin()]
                             .toStdString());
            Read(lines);
            EXPECT_EQ(SamePointRecord(PntFunctions[slot], before), Written() == good);
        }
    }
    ResetProjectDocument();
}

} // namespace
