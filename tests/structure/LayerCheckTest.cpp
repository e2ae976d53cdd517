#include "structure/LayerCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

struct FixtureTree {
    QTemporaryDir dir;

    void write(const QString& path, const QByteArray& text) {
        const QString full = dir.filePath(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

const QByteArray kLayerList = "# Lower layers first.\n"
                              "set(unrelated a b c)\n"
                              "  foreach( sub snapbutton platform capture app )\n"
                              "  tavorin_add_folder(${sub})\n"
                              "endforeach()\n";

} // namespace

TEST(LayerCheck, ReportsEveryIllegalIncludeWithFileAndLine) {
    FixtureTree tree;
    tree.write("src/CMakeLists.txt", kLayerList);
    const std::vector<std::pair<QString, QByteArray>> files = {
        // Downward, own layer, own folder, system headers, comments: all allowed.
        {"src/capture/Legal.cpp", "#include \"Legal.h\"\n"
                                  "#include \"capture/Other.h\"\n"
                                  "#include \"platform/IniFile.h\"\n"
                                  "#include <app/NotOurs.h>\n"
                                  "// #include \"app/Commented.h\"\n"
                                  "#include \"3rdparty/vendor.h\"\n"},
        {"src/capture/Upward.cpp", "#include \"capture/Upward.h\"\n"
                                   "\n"
                                   "#include \"app/TwndMain.h\"\n"},
        {"src/platform/Spaced.h", "#pragma once\n"
                                  "  #  include \"app/X.h\"\n"
                                  "\t#include\"capture/Y.h\"\r\n"},
        {"src/snapbutton/Island.cpp", "#include \"snapbutton/DeviceSearch.h\"\n"
                                      "#include \"platform/IniFile.h\"\n"},
        {"src/platform/UsesButton.cc", "#include \"snapbutton/SnapButton.h\"\n"},
        {"src/app/AlsoNotButton.hpp", "#include \"platform/IniFile.h\"\n"
                                      "#include \"snapbutton/SnapButton.h\"\n"},
        // A sibling folder found beside the file wins over src/, as it does for the compiler.
        {"src/platform/Owner.cpp", "#include \"capture/Local.h\"\n"
                                   "#include \"capture/Remote.h\"\n"},
        {"src/platform/capture/Local.h", ""},
        {"src/platform/capture/v4l2/Deep.cpp", "#include \"../Local.h\"\n"
                                               "#include \"../../../app/X.h\"\n"
                                               "#include \"../../../../outside.h\"\n"},
        {"src/extra/Stray.cpp", "#include \"platform/IniFile.h\"\n"},
        {"src/capture/notes.txt", "#include \"app/X.h\"\n"},
    };
    for (const auto& [path, text] : files)
        tree.write(path, text);

    const LayerCheck check(tree.dir.path());
    ASSERT_EQ(check.error(), QString());
    const QStringList expected = {
        "src/app/AlsoNotButton.hpp:2 includes \"snapbutton/SnapButton.h\": app may not include "
        "snapbutton (snapbutton stands apart from every other layer)",
        "src/capture/Upward.cpp:3 includes \"app/TwndMain.h\": capture may not include app (a "
        "layer above it)",
        "src/extra/Stray.cpp: not inside a layer folder listed in src/CMakeLists.txt",
        "src/platform/Owner.cpp:2 includes \"capture/Remote.h\": platform may not include capture "
        "(a layer above it)",
        "src/platform/Spaced.h:2 includes \"app/X.h\": platform may not include app (a layer above "
        "it)",
        "src/platform/Spaced.h:3 includes \"capture/Y.h\": platform may not include capture (a "
        "layer above it)",
        "src/platform/UsesButton.cc:1 includes \"snapbutton/SnapButton.h\": platform may not "
        "include snapbutton (snapbutton stands apart from every other layer)",
        "src/platform/capture/v4l2/Deep.cpp:2 includes \"../../../app/X.h\": platform may not "
        "include app (a layer above it)",
        "src/platform/capture/v4l2/Deep.cpp:3 includes \"../../../../outside.h\": reaches outside "
        "src/",
        "src/snapbutton/Island.cpp:2 includes \"platform/IniFile.h\": snapbutton may not include "
        "platform (snapbutton stands apart from every other layer)",
    };
    EXPECT_EQ(check.violations(), expected) << check.violations().join('\n').toStdString();
}

TEST(LayerCheck, FailsWhenTheLayerOrderIsMissing) {
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"no foreach line", "add_subdirectory(platform)\n"},
        {"foreach over another variable", "foreach(dir platform app)\nendforeach()\n"},
        {"foreach naming nothing", "foreach(sub )\nendforeach()\n"},
    };
    for (const auto& [name, text] : cases) {
        FixtureTree tree;
        tree.write("src/CMakeLists.txt", text);
        tree.write("src/app/Upward.cpp", "#include \"app/X.h\"\n");
        const LayerCheck check(tree.dir.path());
        EXPECT_TRUE(check.error().contains("foreach(sub ...)")) << name;
        EXPECT_EQ(check.violations(), QStringList{check.error()}) << name;
    }
    QTemporaryDir empty;
    EXPECT_TRUE(LayerCheck(empty.path()).error().startsWith("cannot read"));
}

TEST(SourceTree, KeepsTheLayerOrder) {
    const QString root = qEnvironmentVariable("TAVORIN_SOURCE_DIR");
    ASSERT_FALSE(root.isEmpty()) << "TAVORIN_SOURCE_DIR is not set; run through ctest";
    const LayerCheck check(root);
    ASSERT_EQ(check.error(), QString()) << check.error().toStdString();
    const QStringList found = check.violations();
    EXPECT_TRUE(found.isEmpty()) << "Layer order (" << check.layers().join(' ').toStdString()
                                 << ") broken:\n"
                                 << found.join('\n').toStdString();
}
