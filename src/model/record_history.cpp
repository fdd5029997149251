#include "model/record_history.h"

#include <algorithm>
#include <cstring>

namespace {

std::vector<uint8_t> bytesOf(const uint8_t* from, int count) {
    return std::vector<uint8_t>(from, from + count);
}

}  // namespace

void RecordHistory::recordLoaded(const std::string& file, int64_t start, const uint8_t* image) {
    steps_.clear();
    file_ = static_cast<size_t>(std::find(files_.begin(), files_.end(), file) - files_.begin());
    if (file_ == files_.size()) files_.push_back(file);
    start_ = start;
    std::memcpy(as_saved_.data(), image, RECORD_SIZE);

    // Each save of this record went from the image it overwrote to the one
    // the next save overwrote, the last of them to the record as it is now.
    std::vector<const Image*> overwritten;
    for (const OverwrittenImage& saved : saves_)
        if (saved.file == file_ && saved.start == start) overwritten.push_back(&saved.bytes);
    for (size_t i = 0; i < overwritten.size(); ++i) {
        const uint8_t* written = i + 1 < overwritten.size() ? overwritten[i + 1]->data() : image;
        steps_.push_back({0, bytesOf(overwritten[i]->data(), RECORD_SIZE),
                          bytesOf(written, RECORD_SIZE)});
    }
    done_ = steps_.size();
}

void RecordHistory::addStep(Step step) {
    steps_.resize(done_);  // what was undone cannot be redone after a new change
    steps_.push_back(std::move(step));
    if (steps_.size() > MAX_STEPS_KEPT) steps_.pop_front();
    done_ = steps_.size();
}

void RecordHistory::bytesChanged(int index, const uint8_t* before, const uint8_t* after,
                                 int count, StepMerge merge) {
    if (merge == StepMerge::WITH_LAST && done_ == steps_.size() && done_ > 0) {
        Step& last = steps_.back();
        if (last.index == index && static_cast<int>(last.after.size()) == count) {
            last.after = bytesOf(after, count);
            return;
        }
    }
    addStep({index, bytesOf(before, count), bytesOf(after, count)});
}

void RecordHistory::recordSaved(const uint8_t* image, const uint8_t* overwritten) {
    // The steps lead from the record as read to the one saved; bytes that
    // another program wrote meanwhile are on no step, so the save is one.
    if (std::memcmp(as_saved_.data(), overwritten, RECORD_SIZE) != 0)
        addStep({0, bytesOf(overwritten, RECORD_SIZE), bytesOf(image, RECORD_SIZE)});
    // A save that wrote what was there already overwrote nothing.
    if (std::memcmp(overwritten, image, RECORD_SIZE) != 0) {
        OverwrittenImage saved{file_, start_, {}};
        std::memcpy(saved.bytes.data(), overwritten, RECORD_SIZE);
        saves_.push_back(saved);
        if (saves_.size() > MAX_SAVES_KEPT) saves_.pop_front();
    }
    std::memcpy(as_saved_.data(), image, RECORD_SIZE);
}

std::optional<StepSpan> RecordHistory::undo(uint8_t* record) {
    if (!canUndo()) return std::nullopt;
    const Step& step = steps_[--done_];
    std::copy(step.before.begin(), step.before.end(), record + step.index);
    return StepSpan{step.index, static_cast<int>(step.before.size())};
}

std::optional<StepSpan> RecordHistory::redo(uint8_t* record) {
    if (!canRedo()) return std::nullopt;
    const Step& step = steps_[done_++];
    std::copy(step.after.begin(), step.after.end(), record + step.index);
    return StepSpan{step.index, static_cast<int>(step.after.size())};
}

void RecordHistory::fileClosed() {
    steps_.clear();
    done_ = 0;
    start_ = -1;
}
