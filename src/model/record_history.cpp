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
    // it wrote. Undo follows them back from the record as read only as far
    // as each wrote what is there now: what the next save overwrote, the
    // last one the record as read. Where they differ, another program wrote
    // into the record in between, and undo stops short of its bytes.
    std::vector<const SavedImages*> chain;
    const uint8_t* now = image;
    for (auto saved = saves_.rbegin(); saved != saves_.rend(); ++saved) {
        if (saved->file != file_ || saved->start != start) continue;
        if (std::memcmp(saved->written.data(), now, RECORD_SIZE) != 0) break;
        chain.push_back(&*saved);
        now = saved->overwritten.data();
    }
    for (auto saved = chain.rbegin(); saved != chain.rend(); ++saved)
        steps_.push_back({0, bytesOf((*saved)->overwritten.data(), RECORD_SIZE),
                          bytesOf((*saved)->written.data(), RECORD_SIZE)});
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

bool RecordHistory::undoReaches(const uint8_t* record, const uint8_t* wanted) const {
    Image image;
    std::memcpy(image.data(), record, RECORD_SIZE);
    for (size_t i = done_;; --i) {
        if (std::memcmp(image.data(), wanted, RECORD_SIZE) == 0) return true;
        if (i == 0) return false;
        const Step& step = steps_[i - 1];
        std::copy(step.before.begin(), step.before.end(), image.begin() + step.index);
    }
}

void RecordHistory::recordSaved(const uint8_t* image, const uint8_t* overwritten) {
    // Undo must lead from the record saved back to what the save overwrote.
    // Usually the steps do, but not when another program wrote into the
    // record meanwhile, nor when an undo led away from the last save (the
    // bytes overwritten then lie ahead, among the undone steps): the save
    // is then a step of its own.
    if (!undoReaches(image, overwritten))
        addStep({0, bytesOf(overwritten, RECORD_SIZE), bytesOf(image, RECORD_SIZE)});
    // A save that wrote what was there already overwrote nothing.
    if (std::memcmp(overwritten, image, RECORD_SIZE) != 0) {
        SavedImages saved{file_, start_, {}, {}};
        std::memcpy(saved.overwritten.data(), overwritten, RECORD_SIZE);
        std::memcpy(saved.written.data(), image, RECORD_SIZE);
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
