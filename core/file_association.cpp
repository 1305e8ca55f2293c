/*
 * Registers and removes the project-file association on a freedesktop desktop. RegisterFileType
 * writes a desktop entry and a shared-mime-info package, puts our desktop file first on the type's
 * default line in mimeapps.list, then runs update-mime-database. UnregisterFileType recognises its
 * own files by their content, asks first, removes them and drops our name from that line.
 * EditDefaultEntry is the only code that rewrites mimeapps.list.
 */
#include "core/file_association.h"

#include "core/message_dialog.h"
#include "platform/file_replace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

const QString ProjectMimeType = QStringLiteral("application/x-tarvik-project");
const QString ProjectDesktopFile = QStringLiteral("tarvik.desktop");

namespace {

// Written into the desktop entry so that removal deletes a file at that path only when it carries
// this marker.
const QString kDesktopMarker = QStringLiteral("X-Tarvik-Association=true");
const QString kDefaultsSection = QStringLiteral("[Default Applications]");

QString DataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ReadText(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as empty, so callers see no marker and no lines.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

bool WriteText(const QString& path, const QString& text) {
    // The parent folders are created first; if that fails, the file is not touched. No caller here
    // checks the result.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    return ReplaceFile(path, text.toUtf8());
}

bool IsOurDesktopEntry(const QString& path) {
    return ReadText(path).contains(kDesktopMarker);
}

bool IsOurMimePackage(const QString& path) {
    // Matches the exact attribute MimePackageText writes, quotes included.
    return ReadText(path).contains(QStringLiteral("type=\"") + ProjectMimeType + u'"');
}

QString DesktopEntryText(const QString& programPath) {
    // %f receives the opened file's path; the program path is quoted so that spaces and special
    // characters survive.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=TARVIK\n"
                          "Comment=TARVIK Project File\n"
                          "Exec=%1 %f\n"
                          "MimeType=%2;\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "%3\n")
        .arg(QuoteExecArgument(programPath), ProjectMimeType, kDesktopMarker);
}

QString MimePackageText() {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>TARVIK Project File</comment>\n"
               "    <glob pattern=\"*.tvk\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(ProjectMimeType);
}

// Rewrites the line of our type in the defaults section of mimeapps.list: `edit` receives the
// desktop files it names (empty when there is no line) and returns the new list (empty: no
// line). Everything else in the file stays as it was.
template <typename Edit> void EditDefaultEntry(Edit edit) {
    const QString path = MimeAppsListPath();
    const QString text = ReadText(path);
    QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    // A trailing newline leaves an empty last element; it is dropped, and the rewrite adds exactly
    // one newline back.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    const QString key = ProjectMimeType + u'=';

    // section is the index of the defaults header and end is the first line of the next section.
    // found is our key's line inside that section; -1 means absent.
    qsizetype section = -1, end = lines.size(), found = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.startsWith(u'[')) {
            // Scanning stops at the first header after the defaults section.
            if (section >= 0) {
                end = i;
                break;
            }
            if (t == kDefaultsSection) section = i;
        } else if (section >= 0 && t.startsWith(key)) {
            found = i;
        }
    }
    QStringList apps;
    // "application/x-tarvik-project=a.desktop;tarvik.desktop;" gives {a.desktop, tarvik.desktop};
    // the empty piece after the last ';' is skipped.
    if (found >= 0) apps = lines[found].trimmed().mid(key.size()).split(u';', Qt::SkipEmptyParts);
    const QStringList updated = edit(apps);
    // An unchanged list leaves the file unwritten, so an absent line with an empty result writes
    // nothing.
    if (updated == apps) return;

    const QString line = key + updated.join(u';') + u';';
    if (found >= 0 && updated.isEmpty())
        lines.removeAt(found);
    else if (found >= 0)
        lines[found] = line;
    else if (section >= 0) {
        // Before the blank lines that end the section.
        qsizetype at = end;
        while (at > section + 1 && lines[at - 1].trimmed().isEmpty()) --at;
        // The loop never goes above section + 1, so the new line always lands below the header.
        lines.insert(at, line);
    } else {
        // With no defaults section, one is appended at the end after a blank separator line.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << kDefaultsSection << line;
    }
    WriteText(path, lines.join(u'\n') + u'\n');
}

// Helpers run with an argument list, never through a shell; a missing one is skipped.
void RefreshMimeDatabase() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty()) return;
    // QProcess::execute waits for the tool to finish; its exit status is ignored.
    QProcess::execute(tool, {DataHome() + QStringLiteral("/mime")});
}

} // namespace

QString DesktopEntryPath() {
    return DataHome() + QStringLiteral("/applications/") + ProjectDesktopFile;
}

QString MimePackagePath() {
    return DataHome() + QStringLiteral("/mime/packages/tarvik.xml");
}

QString MimeAppsListPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mimeapps.list");
}

// "my $dir" returns "\"my \\$dir\"", with two backslash characters before $. A backslash becomes
// four, and newline, tab and carriage return become \n, \t and \r.
QString QuoteExecArgument(const QString& argument) {
    // Inside quotes ", `, $ and \ take a backslash; then the desktop file's own string escapes
    // double every backslash; % is a field code and is doubled.
    QString quoted;
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += QStringLiteral("\\\\") + c;
        else if (c == u'\\')
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == u'%')
            quoted += QStringLiteral("%%");
        else if (c == u'\n')
            quoted += QStringLiteral("\\n");
        else if (c == u'\t')
            quoted += QStringLiteral("\\t");
        else if (c == u'\r')
            quoted += QStringLiteral("\\r");
        else
            quoted += c;
    }
    return u'"' + quoted + u'"';
}

void RegisterFileType(const QString& programPath) {
    WriteText(DesktopEntryPath(), DesktopEntryText(programPath));
    WriteText(MimePackagePath(), MimePackageText());
    EditDefaultEntry([](QStringList apps) {
        apps.removeAll(ProjectDesktopFile);
        // Removing before prepending keeps our name exactly once and puts it first; the other
        // entries keep their order.
        apps.prepend(ProjectDesktopFile);
        return apps;
    });
    RefreshMimeDatabase();
}

void RegisterFileType() {
    RegisterFileType(QCoreApplication::applicationFilePath());
}

void UnregisterFileType() {
    const bool entry = IsOurDesktopEntry(DesktopEntryPath());
    const bool type = IsOurMimePackage(MimePackagePath());
    // Nothing of ours is found, so the function asks nothing and leaves mimeapps.list alone.
    if (!entry && !type) return;
    if (!MsgBox(QStringLiteral("ファイルの関連付けを削除します"), TMsgDlgType::mtWarning,
                mbOK | mbCancel))
        return;
    if (entry) QFile::remove(DesktopEntryPath());
    if (type) QFile::remove(MimePackagePath());
    EditDefaultEntry([](QStringList apps) {
        apps.removeAll(ProjectDesktopFile);
        return apps;
    });
    // The database is rebuilt only when the package file was ours and was removed.
    if (type) RefreshMimeDatabase();
}
