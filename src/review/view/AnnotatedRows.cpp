#include "review/view/AnnotatedRows.h"

#include "review/objects/ReviewObject.h"

#include <QPainter>
#include <QThreadPool>
#include <algorithm>
#include <cstring>

AnnotatedRows::AnnotatedRows(const QImage& picture, const std::vector<ReviewObject*>& objects,
                             Copy copy)
    // Shares the picture when it is in that format already.
    : picture_(picture.convertToFormat(picture.hasAlphaChannel()
                                           ? QImage::Format_ARGB32_Premultiplied
                                           : QImage::Format_RGB32)) {
    if (picture_.isNull() || objects.empty())
        return;
    drawn_.resize(objects.size());
    std::vector<QRect> areas(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        PaintedItems::collect(objects[i], drawn_[i]);
        // The object within what it really paints, its children within their bounds; so that
        // objects whose room to spare meets, but not their painting, are painted side by side.
        QRectF painted;
        for (PaintedItems::Item& item : drawn_[i]) {
            if (item.item == objects[i])
                item.bounds = objects[i]->paintedArea();
            painted |= item.transform.mapRect(item.bounds);
        }
        const QRect area = painted.toAlignedRect();
        // A pixel to spare on each side for antialiasing that reaches past the bounds.
        if (!area.isEmpty())
            areas[i] = area.adjusted(-1, -1, 1, 1);
    }
    copy_ = QImage(picture_.size(), picture_.format());
    if (copy_.isNull()) {
        failed_ = true;
        return;
    }
    // Each group is painted on the pool once the runs of rows it reaches are copied, while other
    // runs are still being copied and other groups painted. No object is painted from two
    // threads and each thread paints only inside its own group's area, so painting groups at
    // once shares no object state and no pixel. Painting on pool threads also keeps Qt from
    // splitting each fill over the pool again.
    // Short runs: the first groups, which the reader needs first, wait for fewer rows' copies.
    QThreadPool* pool = QThreadPool::globalInstance();
    plan_.emplace(areas, copy_.size(), 64);
    const std::vector<ObjectGroups::Group>& groups = plan_->groups();
    runsLeft_ = std::make_unique<std::atomic<int>[]>(groups.size());
    painted_ = std::make_unique<std::atomic<bool>[]>(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        runsLeft_[g] = groups[g].runs;
        painted_[g] = false;
    }
    copy_.bits(); // detached once, here, not from the threads
    // Runs top to bottom: the groups nearest the top are ready first.
    for (int r = 0; r < int(plan_->runs().size()); ++r) {
        if (copy == Copy::ReachedRows && plan_->runs()[size_t(r)].groups.empty())
            continue;
        ++tasks_;
        pool->start([this, r, copy] { copyRun(r, copy == Copy::EveryRow); });
    }
    tasks_ += int(groups.size());
}

AnnotatedRows::~AnnotatedRows() {
    waitForAll();
}

QSize AnnotatedRows::size() const {
    return failed_ ? QSize() : picture_.size();
}

void AnnotatedRows::copyRun(int r, bool everyRow) {
    const ObjectGroups::Run& run = plan_->runs()[size_t(r)];
    int top = run.top, bottom = run.bottom;
    if (!everyRow) {
        // The other rows are read from the picture itself: copying them only costs time.
        top = run.bottom;
        bottom = run.top;
        for (const int g : run.groups) {
            const QRect& area = plan_->groups()[size_t(g)].area;
            top = std::min(top, std::max(run.top, area.top()));
            bottom = std::max(bottom, std::min(run.bottom, area.bottom() + 1));
        }
    }
    uchar* const bits = const_cast<uchar*>(copy_.constBits());
    const size_t rowBytes = size_t(copy_.width()) * 4;
    for (int y = top; y < bottom; ++y)
        std::memcpy(bits + y * copy_.bytesPerLine(), picture_.constScanLine(y), rowBytes);
    for (const int g : run.groups) {
        if (runsLeft_[size_t(g)].fetch_sub(1, std::memory_order_acq_rel) == 1)
            QThreadPool::globalInstance()->start([this, g] { paintGroup(g); });
    }
    finished_.release();
}

void AnnotatedRows::paintGroup(int g) {
    const ObjectGroups::Group& group = plan_->groups()[size_t(g)];
    {
        // A picture of its own over the shared pixels, since a painter belongs to one picture
        // at a time; kept to the group's area.
        QImage shared(const_cast<uchar*>(copy_.constBits()), copy_.width(), copy_.height(),
                      copy_.bytesPerLine(), copy_.format());
        QPainter painter(&shared);
        painter.setClipRect(group.area);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        for (const int i : group.objects)
            PaintedItems::paint(painter, drawn_[size_t(i)]);
    }
    painted_[size_t(g)].store(true, std::memory_order_release);
    painted_[size_t(g)].notify_all();
    finished_.release();
}

const uchar* AnnotatedRows::row(int y) {
    if (!plan_)
        return picture_.constScanLine(y);
    const std::vector<ObjectGroups::Run>& runs = plan_->runs();
    const auto run = std::upper_bound(runs.begin(), runs.end(), y,
                                      [](int row, const auto& r) { return row < r.bottom; });
    bool reached = false;
    for (const int g : run->groups) {
        const QRect& area = plan_->groups()[size_t(g)].area;
        if (y < area.top() || y > area.bottom())
            continue;
        reached = true;
        painted_[size_t(g)].wait(false, std::memory_order_acquire);
    }
    return reached ? copy_.constScanLine(y) : picture_.constScanLine(y);
}

QImage AnnotatedRows::picture() {
    waitForAll();
    if (failed_)
        return {};
    return copy_.isNull() ? picture_ : copy_;
}

void AnnotatedRows::waitForAll() {
    finished_.acquire(tasks_);
    tasks_ = 0;
}
