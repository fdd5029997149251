// The undo history of the current record, and the images that saves
// overwrote, kept for the whole session, for every file opened in it (and no
// longer: nothing of it is written anywhere).
//
// A step is "the bytes [index, index + count) of the record went from these
// to those": a typed byte (both hex digits of it together), a Clear, a
// Revert, a value written by a tool. Undo puts a step's old bytes back, redo
// its new ones; a new step drops the steps that were undone.
//
// A save is no step: it moves the image the record is compared with (the
// record as read or last saved) and logs what it overwrote. When a record is
// read, its history starts with its earlier saves, one step each, from the
// image a save overwrote to the one it wrote: undo there brings back what the
// last save overwrote, as an unsaved change. Only saves whose bytes the file
// still holds count: where another program wrote into the record since,
// undo would put old bytes over its change without a word.
//
// The class works on the images it is handed and touches no global state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/record_geometry.h"

// How a new step relates to the last one: the second hex digit of a byte
// continues the step its first digit began.
enum class StepMerge { NEW_STEP, WITH_LAST };

// The bytes of the record an undo or redo changed.
struct StepSpan {
    int index;
    int count;
};

class RecordHistory {
public:
    // The session keeps this many saves (512 KiB), the oldest going
    // first; a record keeps this many steps of its own.
    static constexpr size_t MAX_SAVES_KEPT = 1000;
    static constexpr size_t MAX_STEPS_KEPT = 4096;

    using Image = std::array<uint8_t, RECORD_SIZE>;

    // The record at offset start of the file named file was read as image
    // (read again too): its steps are those its earlier saves left.
    void recordLoaded(const std::string& file, int64_t start, const uint8_t* image);
    // Bytes [index, index + count) changed from before to after.
    void bytesChanged(int index, const uint8_t* before, const uint8_t* after, int count,
                      StepMerge merge = StepMerge::NEW_STEP);
    // The record was written to the file as image, over overwritten (the
    // record as read or last saved, unless another program wrote into it
    // since: then undo takes the save itself back first).
    void recordSaved(const uint8_t* image, const uint8_t* overwritten);
    // Take the last step back in record, or take the next undone step again;
    // nothing when there is none.
    std::optional<StepSpan> undo(uint8_t* record);
    std::optional<StepSpan> redo(uint8_t* record);

    // The record as read or last saved.
    const Image& asSaved() const { return as_saved_; }
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    size_t savesKept() const { return saves_.size(); }

    // The file was closed: the current record's own steps go, its saves stay
    // for when the file is opened again. The image compared with stays until
    // the next record is read.
    void fileClosed();

private:
    struct Step {
        int index;
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
    };
    struct SavedImages {
        size_t file;  // index in files_
        int64_t start;
        Image overwritten;
        Image written;
    };

    void addStep(Step step);
    // Undoing the steps done, one by one, brings record to wanted (or it is
    // wanted already).
    bool undoReaches(const uint8_t* record, const uint8_t* wanted) const;

    std::deque<Step> steps_;
    size_t done_ = 0;  // steps_[0, done_) are in the record; the rest were undone
    std::deque<SavedImages> saves_;
    std::vector<std::string> files_;  // the names of the files read, as the system names them
    size_t file_ = 0;                 // the current record's file, in files_
    int64_t start_ = -1;              // its offset; -1 while no record is read
    Image as_saved_{};
};
