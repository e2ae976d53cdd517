#include "app/EditionProfile.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <optional>

EditionProfile VersionControl;

namespace {

constexpr std::int32_t MaxTextBytes = 1024;
// Each size becomes a menu entry: more than a menu can show are read past, not kept.
constexpr qsizetype MaxResolutions = 64;

// Reads the fields of the profile in order from the whole file held in memory.
class ProfileReader {
public:
    explicit ProfileReader(QByteArray bytes)
        : bytes_(std::move(bytes)) {}

    // Whether a counted text can still start here: its count fits before the end.
    bool hasCount() const { return bytes_.size() - pos_ >= qsizetype(sizeof(std::int32_t)); }
    bool invalid() const { return invalid_; }

    template <typename T> std::optional<T> number() {
        if (bytes_.size() - pos_ < qsizetype(sizeof(T))) {
            pos_ = bytes_.size();
            return std::nullopt;
        }
        T value;
        std::memcpy(&value, bytes_.constData() + pos_, sizeof(T)); // the file is little-endian
        pos_ += sizeof(T);
        return value;
    }

    // A counted text; empty when its count cannot be read.
    QString text() {
        const std::optional<std::int32_t> length = number<std::int32_t>();
        if (!length)
            return {};
        if (*length < 0 || *length > MaxTextBytes) {
            invalid_ = true;
            pos_ = bytes_.size();
            return {};
        }
        const qsizetype available = std::min<qsizetype>(*length, bytes_.size() - pos_);
        const char* data = bytes_.constData() + pos_;
        pos_ += available;
        qsizetype units = available / 2;
        for (qsizetype i = 0; i < units; ++i) {
            if (data[2 * i] == 0 && data[2 * i + 1] == 0) {
                units = i;
                break;
            }
        }
        QString result(units, Qt::Uninitialized);
        for (qsizetype i = 0; i < units; ++i)
            result[i] = QChar(quint16(quint8(data[2 * i]) | (quint8(data[2 * i + 1]) << 8)));
        return result;
    }

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
    bool invalid_ = false;
};

template <typename T> void assign(T& field, std::optional<T> value) {
    if (value)
        field = *value;
}

} // namespace

int ReadProfile(const QString& path, EditionProfile& profile) {
    if (!QFileInfo(path).isFile())
        return 0;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        ProfileReader in(file.readAll());
        file.close();
        EditionProfile read = profile;
        read.ModelText = in.text();
        read.WindowCaption = in.text();
        read.AboutText = in.text();
        read.SplashPicture = in.text();
        read.SpareText = in.text();
        assign(read.DeviceSelection, in.number<std::int32_t>());
        if (const auto flag = in.number<std::uint8_t>())
            read.ShowAnnotationBar = *flag != 0;
        assign(read.CalibBase, in.number<double>());
        assign(read.CalibTop, in.number<double>());
        assign(read.CalibSpan, in.number<double>());
        assign(read.CalibOffset, in.number<double>());
        const std::int32_t count = in.number<std::int32_t>().value_or(0);
        read.Resolutions.clear();
        for (std::int32_t i = 0; i < count && in.hasCount(); ++i) {
            const QString size = in.text();
            if (!size.isEmpty() && read.Resolutions.size() < MaxResolutions)
                read.Resolutions.append(size);
        }
        if (!in.invalid())
            profile = read;
    }
    // Equal values of a pair would divide by zero in the measurement scale.
    if (profile.CalibBase == profile.CalibTop) {
        profile.CalibBase = 0.0;
        profile.CalibTop = 1.0;
    }
    if (profile.CalibSpan == profile.CalibOffset) {
        profile.CalibSpan = 1.0;
        profile.CalibOffset = 0.0;
    }
    return 1;
}

void ReadProfileBesideProgram(const QString& programFolder) {
    const QString path = programFolder + QStringLiteral("config.dat");
    if (QFileInfo::exists(path))
        ReadProfile(path);
}
