/*
 * Passes a fixed set of meshing slots round a ring: free list, planned queue, execution, completed
 * queue, and back to the free list at upload. A slot is in one of these places at a time, so its
 * job data needs no lock; only the two queues are shared between threads. Update drives the ring
 * on the main thread, while Execute may run on a worker or on the calling thread. Once disposed,
 * Update does nothing but reset its report.
 */
#include "voxels/VoxelWorldRenderer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <thread>
#include <tuple>

#include <fmt/format.h>

#include "platform/core/Log.hpp"
#include "voxels/WorldChunks.hpp"

namespace Voxels {

namespace {

// The live chunk at exactly c (the world finds chunks by column), or null.
Chunk* ChunkAt(VoxelWorld& world, int3 c) {
    Chunk* chunk = FindColumnChunk(world, c);
    // The column lookup takes no account of height: if the column's chunk sits at (2, 0, 3),
    // asking for (2, 1, 3) must give null.
    return chunk != nullptr && chunk->Position == c ? chunk : nullptr;
}

}  // namespace

VoxelWorldRenderer::VoxelWorldRenderer(VoxelWorld& world, ChunksRenderer& renderer, VoxelRenderingQueue& queue,
                                       int32_t workers, EMeshFaces faces)
    : _world(world), _renderer(renderer), _queue(queue) {
    _freeJobs.reserve(JobCount);
    // `_slots` owns the slots for the renderer's whole life; the free list and both queues only
    // pass raw pointers to them around.
    for (auto& slot : _slots) {
        slot = std::make_unique<Slot>(world.Index());
        slot->Job.SetFaces(faces);
        _freeJobs.push_back(slot.get());
    }
    _planning.reserve(JobCount);
    _uploading.reserve(JobCount);
    if (workers > 0) _workers = std::make_unique<Platform::WorkerPool>(workers, "Voxel meshing");
}

VoxelWorldRenderer::~VoxelWorldRenderer() { Dispose(); }

void VoxelWorldRenderer::Dispose() {
    if (_disposed) return;
    // Makes a second call harmless, which matters because the destructor calls Dispose again.
    _disposed = true;
    // Must come before the queues are cleared: a job that is still running puts its slot into the
    // completed queue when it ends.
    if (_workers) _workers->Stop();
    _jobs.Clear();
    _jobsCompleted.Clear();
}

int32_t VoxelWorldRenderer::PlanningBudget(size_t backlog) {
    // A backlog of 7 gives ceil(2.33) = 3, one of 24 gives 8, and an empty one still gives 1.
    const auto third = static_cast<int32_t>(std::ceil(static_cast<float>(backlog) / 3.0f));
    return third > 1 ? third : 1;
}

void VoxelWorldRenderer::Execute(Slot& slot) {
    try {
        slot.Job.Execute();
        // Slots are reused, so a failure from an earlier job has to be reset.
        slot.Failed = false;
    } catch (...) {
        slot.Failed = true;
        slot.Error = Platform::Log::Describe(std::current_exception());
    }
    // Reached after success and failure alike, otherwise the slot would be lost and AwaitPlanned
    // would wait forever. Nothing may touch the slot after this line, as the main thread can take
    // it at once.
    _jobsCompleted.Enqueue(&slot);
}

void VoxelWorldRenderer::WorkOne() {
    Slot* slot = nullptr;
    // A task is not tied to a slot; it takes whichever is next. The queue may be empty when
    // AwaitPlanned ran the job first.
    if (_jobs.TryDequeue(slot)) Execute(*slot);
}

int32_t VoxelWorldRenderer::RenderChunkJobNoThread() {
    int32_t ran = 0;
    Slot* slot = nullptr;
    // The limit is tested before dequeuing, so no slot is taken and then left without being run.
    while (ran < 10 && _jobs.TryDequeue(slot)) {
        Execute(*slot);
        ++ran;
    }
    return ran;
}

void VoxelWorldRenderer::Update() {
    _report = FrameReport{};
    if (_disposed) return;
    const auto started = std::chrono::steady_clock::now();

    _report.Released = static_cast<int32_t>(_queue.ReleasedChunks.size());
    // Done before Upload, so that results for these coordinates find no renderer and are dropped.
    for (const int3 c : _queue.ReleasedChunks) _renderer.Release(c);
    _queue.ReleasedChunks.clear();

    if (Platform::WorkerLockstep()) AwaitPlanned();
    Upload();
    _renderer.Update();

    // Counted after Upload, which may have put edited chunks back into the queue. Planning also
    // follows the renderer update, so renderers created there can be used in this same step.
    const size_t backlog = _queue.RedrawQueue.size();
    if (backlog > 0) Plan(PlanningBudget(backlog));

    _report.Milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// With 5 of 8 slots free it returns once 3 results are in. It yields only when the planned queue
// is empty, that is, when workers hold the rest.
void VoxelWorldRenderer::AwaitPlanned() {
    // Every job not free was planned in an earlier step and is planned, running or done.
    while (_jobsCompleted.Count() < static_cast<std::size_t>(JobCount) - _freeJobs.size()) {
        Slot* planned = nullptr;
        if (_jobs.TryDequeue(planned))
            Execute(*planned);
        else
            std::this_thread::yield();
    }
}

void VoxelWorldRenderer::Upload() {
    _uploading.clear();
    Slot* taken = nullptr;
    while (_jobsCompleted.TryDequeue(taken)) _uploading.push_back(taken);
    // Done in whatever order the workers finished; taken in chunk order, so what follows from an upload
    // (a chunk queued again) does not hang on their timing.
    std::sort(_uploading.begin(), _uploading.end(), [](const Slot* a, const Slot* b) {
        const int3 p = a->Job.Position, q = b->Job.Position;
        return std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z);
    });
    for (Slot* slot : _uploading) {
        DrawChunkJob& job = slot->Job;
        if (slot->Failed) {
            ++_report.Failed;
            Platform::Log::Error(fmt::format("Voxel meshing: chunk ({}, {}, {}) failed: {}", job.Position.x,
                                             job.Position.y, job.Position.z, slot->Error));
        } else if (Chunk* chunk = ChunkAt(_world, job.Position);
                   chunk != nullptr && _renderer.HasRenderer(job.Position)) {
            if (job.ApplyVisibility(*chunk)) {
                _renderer.DrawChunkAt(*chunk, job.Position, job.Mesh);
                ++_report.Uploaded;
            } else {
                // Edited since planning; the edit may have been planned already, but a second mesh
                // of the same coordinate is cheaper than a chunk left stale.
                _queue.EnqueueRedraw(job.Position);
                ++_report.Dropped;
            }
        } else {
            // The chunk or its renderer is gone, so unlike an edited chunk this one is not queued
            // again.
            ++_report.Dropped;
        }
        // Every outcome ends here, and only after the mesh was handed over: the next plan may
        // overwrite the job.
        _freeJobs.push_back(slot);
    }
}

// Works in two passes: the first collects coordinates that can be meshed into RedrawBuffer, the
// second gives each a slot.
void VoxelWorldRenderer::Plan(int32_t budget) {
    const int32_t available = budget < FreeJobs() ? budget : FreeJobs();
    if (available == 0) return;
    for (auto it = _queue.RedrawQueue.begin(); it != _queue.RedrawQueue.end();) {
        const int3 c = *it;
        if (ChunkAt(_world, c) == nullptr) {
            // Nothing to mesh: the chunk left before its turn.
            it = _queue.RedrawQueue.erase(it);
            continue;
        }
        if (_renderer.HasRenderer(c)) {
            _queue.RedrawBuffer.insert(c);
            // Tested after each insert, so the buffer never outgrows the free slots and the second
            // pass cannot run out of them.
            if (static_cast<int32_t>(_queue.RedrawBuffer.size()) >= available) break;
        } else {
            // The coordinate stays in RedrawQueue, so a later step meets it again when its
            // renderer may exist.
            _renderer.Request(c);
            ++_report.Requested;
        }
        ++it;
    }
    for (const int3 c : _queue.RedrawBuffer) {
        _queue.RedrawQueue.erase(c);
        // Not null: the first pass found this chunk, and nothing in between releases chunks.
        Chunk& chunk = *ChunkAt(_world, c);
        Slot* slot = _freeJobs.back();
        _freeJobs.pop_back();
        try {
            const auto blocks = DrawChunkJob::MakeBlocks(chunk, slot->Blocks);
            slot->Job.PlanDrawAndVisibility(c, chunk, blocks, _world.GetNeighbours(chunk.Position));
        } catch (...) {
            Platform::Log::Error(fmt::format("Voxel meshing: chunk ({}, {}, {}) cannot be planned: {}", c.x, c.y, c.z,
                                             Platform::Log::Describe(std::current_exception())));
            // The slot never reached a queue, so it goes straight back. The coordinate has already
            // left RedrawQueue and is not tried again until something queues it.
            _freeJobs.push_back(slot);
            continue;
        }
        ++_report.Planned;
        // Enqueued before the task is submitted, so that the worker it wakes finds the job.
        _jobs.Enqueue(slot);
        if (_workers) _workers->Submit([this](std::stop_token) { WorkOne(); });
    }
    _queue.RedrawBuffer.clear();
}

}  // namespace Voxels
