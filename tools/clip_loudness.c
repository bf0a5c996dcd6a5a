/* Measures a sound file's loudness for data/audio/make_clips.sh: prints the integrated loudness
 * (LUFS), the loudest momentary loudness (LUFS, 400 ms windows, looked at every 10 ms, the file
 * followed by 400 ms of quiet so a sound shorter than a window is measured whole) and the sample
 * peak (dBFS). clip_loudness FILE  ->  "integrated momentary_max peak"  (-inf for silence)  */
#include <ebur128.h>
#include <math.h>
#include <sndfile.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: clip_loudness FILE\n");
        return 2;
    }
    SF_INFO info = {0};
    SNDFILE* f = sf_open(argv[1], SFM_READ, &info);
    if (!f) {
        fprintf(stderr, "clip_loudness: %s: %s\n", argv[1], sf_strerror(NULL));
        return 1;
    }
    ebur128_state* st = ebur128_init((unsigned)info.channels, (unsigned long)info.samplerate,
                                     EBUR128_MODE_I | EBUR128_MODE_M);
    if (!st) {
        fprintf(stderr, "clip_loudness: cannot measure %s\n", argv[1]);
        return 1;
    }
    const sf_count_t step = info.samplerate / 100; /* 10 ms */
    float* buf = calloc((size_t)(step * info.channels), sizeof(float));
    double momentary_max = -HUGE_VAL, peak = 0.0;
    sf_count_t quiet_left = info.samplerate * 4 / 10;
    for (;;) {
        sf_count_t got = sf_readf_float(f, buf, step);
        if (got <= 0) {
            if (quiet_left <= 0) break;
            got = quiet_left < step ? quiet_left : step;
            for (sf_count_t i = 0; i < got * info.channels; ++i)
                buf[i] = 0.0f;
            quiet_left -= got;
        }
        for (sf_count_t i = 0; i < got * info.channels; ++i)
            if (fabs(buf[i]) > peak) peak = fabs(buf[i]);
        ebur128_add_frames_float(st, buf, (size_t)got);
        double m;
        if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS && m > momentary_max)
            momentary_max = m;
    }
    double integrated = -HUGE_VAL;
    ebur128_loudness_global(st, &integrated);
    printf("%.2f %.2f %.2f\n", integrated, momentary_max,
           peak > 0 ? 20.0 * log10(peak) : -HUGE_VAL);
    ebur128_destroy(&st);
    free(buf);
    sf_close(f);
    return 0;
}
