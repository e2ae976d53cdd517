#include "LayerCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The button library ships on its own, so it stands outside the layer order altogether.
const QString kIsland = QStringLiteral("snapbutton");
// Lexically resolved includes that climb out of src/ land here.
const QString kOutside = QStringLiteral("..");

QString firstComponent(const QString& path) {
    const qsizetype slash = path.indexOf('/');
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

LayerCheck::LayerCheck(const QString& projectRoot)
    : root_(QDir::cleanPath(projectRoot)) {
    const QString listPath = root_ + "/src/CMakeLists.txt";
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error_ = "cannot read " + listPath;
        return;
    }
    static const QRegularExpression foreachLine(R"(^\s*foreach\s*\(\s*sub\s+([^)]*)\))");
    while (!list.atEnd()) {
        const auto match = foreachLine.match(QString::fromUtf8(list.readLine()));
        if (match.hasMatch()) {
            layers_ = match.captured(1).split(QRegularExpression(R"(\s+)"), Qt::SkipEmptyParts);
            break;
        }
    }
    if (layers_.isEmpty())
        error_ = listPath + " has no foreach(sub ...) line naming the layers in order";
}

QStringList LayerCheck::violations() const {
    if (!error_.isEmpty())
        return {error_};
    const QDir src(root_ + "/src");
    QStringList files;
    QDirIterator it(src.path(), {"*.h", "*.hpp", "*.cpp", "*.cc"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << src.relativeFilePath(it.next());
    files.sort();
    QStringList found;
    for (const QString& file : files)
        found << checkFile(file);
    return found;
}

QStringList LayerCheck::checkFile(const QString& srcRelativePath) const {
    const QString shown = "src/" + srcRelativePath;
    const QString layer = firstComponent(srcRelativePath);
    if (!layers_.contains(layer))
        return {shown + ": not inside a layer folder listed in src/CMakeLists.txt"};

    QFile file(root_ + "/src/" + srcRelativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {shown + ": cannot be read"};
    static const QRegularExpression includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const QString ownFolder = QFileInfo(srcRelativePath).path();
    const qsizetype rank = layers_.indexOf(layer);
    QStringList found;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const auto match = includeLine.match(QString::fromUtf8(file.readLine()));
        if (!match.hasMatch())
            continue;
        const QString include = match.captured(1);
        const QString target = includedLayer(ownFolder, include);
        if (target == layer || (target != kOutside && !layers_.contains(target)))
            continue;
        const QString where =
            QString("%1:%2 includes \"%3\": ").arg(shown).arg(lineNumber).arg(include);
        if (target == kOutside)
            found << where + "reaches outside src/";
        else if (layer == kIsland || target == kIsland)
            found << where + layer + " may not include " + target + " (" + kIsland +
                         " stands apart from every other layer)";
        else if (layers_.indexOf(target) > rank)
            found << where + layer + " may not include " + target + " (a layer above it)";
    }
    return found;
}

// Follows the compiler's search for a quoted include: the including file's own folder first,
// then src/. Returns the layer reached, kOutside, or an empty or unknown name for headers that
// belong to no layer of src/.
QString LayerCheck::includedLayer(const QString& ownFolder, const QString& include) const {
    const QString local = QDir::cleanPath(ownFolder + '/' + include);
    const bool relative =
        !include.contains('/') || include.startsWith("./") || include.startsWith("../");
    if (relative || QFileInfo::exists(root_ + "/src/" + local)) {
        if (local == kOutside || local.startsWith(kOutside + '/'))
            return kOutside;
        return firstComponent(local);
    }
    return firstComponent(include);
}
