// Every sample project and every project fixture read into the document and written back: a
// second read of what was written gives the same text again, and the document it gives holds
// the same fields.
#include "core/message_dialog.h"
#include "document/project_file_text.h"
#include "document/project_reader.h"
#include "document/project_writer.h"
#include "tests/document/document_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList ProjectFiles() {
    QStringList files;
    const QDir beside(QCoreApplication::applicationDirPath());
    for (const char* folder : {"sample", "fixtures/projects"}) {
        QDirIterator it(beside.filePath(QString::fromUtf8(folder)), {QStringLiteral("*.tvk")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
    }
    files.sort();
    return files;
}

QStringList Written() {
    TstringData t;
    BuildProjectText(t);
    return t;
}

TEST(ProjectRoundTrip, EverySampleAndFixtureProjectReadsBackAsWritten) {
    const QStringList files = ProjectFiles();
    // Three samples, the every-section fixture and the six older versions.
    ASSERT_GE(files.size(), 10) << files.join(u' ').toStdString();
    QStringList messages;
    SetMsgBoxResponder([&messages](const QString& text, TMsgDlgType, TMsgDlgButtons) {
        messages << text;
        return mrOk;
    });
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        StartDocumentTest();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TProjectEncoding encoding;
        TstringData text;
        text.append(ProjectFileLines(file.readAll(), encoding));
        ASSERT_TRUE(text.value(0).startsWith(ProjectTagPrefix));
        EXPECT_TRUE(ParseProjectText(text, TProjectTextForm::File));
        const QStringList first = Written();
        const QStringList fields = DocumentFields();

        TstringData again;
        again.append(first);
        StartDocumentTest();
        EXPECT_TRUE(ParseProjectText(again));
        EXPECT_EQ(Written(), first);
        EXPECT_EQ(DocumentFields(), fields);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    SetMsgBoxResponder(nullptr);
    ResetProjectDocument();
}

} // namespace
