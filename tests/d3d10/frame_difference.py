"""Compares two pictures of the same size, decoded to RGB by ffmpeg.

Usage: frame_difference.py A.png B.png
Prints: "pixels P of N, largest step S, mean step M" where P counts the
pixels that differ in any channel, S is the largest difference of one
channel (0..255) and M the mean difference over every channel.
"""
import subprocess
import sys


def rgb(path):
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=width,height", "-of", "csv=p=0", path],
                           check=True, capture_output=True, text=True).stdout.strip()
    width, height = (int(x) for x in probe.split(","))
    data = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                          check=True, capture_output=True).stdout
    if len(data) != width * height * 3:
        sys.exit(f"{path}: {len(data)} bytes for {width}x{height}")
    return width, height, data


def main():
    wa, ha, a = rgb(sys.argv[1])
    wb, hb, b = rgb(sys.argv[2])
    if (wa, ha) != (wb, hb):
        sys.exit(f"sizes differ: {wa}x{ha} and {wb}x{hb}")
    differing = largest = total = 0
    for i in range(0, len(a), 3):
        pa, pb = a[i:i + 3], b[i:i + 3]
        if pa == pb:
            continue
        differing += 1
        for x, y in zip(pa, pb):
            step = abs(x - y)
            total += step
            largest = max(largest, step)
    print(f"pixels {differing} of {wa * ha}, largest step {largest}, mean step {total / len(a):.6f}")


main()
