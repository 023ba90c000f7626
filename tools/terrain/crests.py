#!/usr/bin/env python3
"""crests.py: lists, for every level's terrain profile, the convex bends of the road that are
tighter than a radius (default 250 design units): where a load leaves the bed of a truck going
faster than sqrt(g R), about 160 units/s at R = 250. Run from the repository root."""
import sys, math, glob, os
sys.path.insert(0,'tools/terrain'); import terrainlib as T
LIMIT = float(sys.argv[1]) if len(sys.argv) > 1 else 250.0
for path in sorted(glob.glob('assets-src/terrain/level*.json'), key=lambda p:(int(os.path.basename(p)[5:].split('-')[0]), p)):
    pc=T.Piece(T.load_profile(path)); s=pc.scale
    pts=[(x*s, -y*s) for x,y in pc.surface]  # design units, y up
    bad=[]
    for i in range(1,len(pts)-1):
        (x0,y0),(x1,y1),(x2,y2)=pts[i-1],pts[i],pts[i+1]
        if x1-x0<1e-6 or x2-x1<1e-6: continue
        a1=math.atan2(y1-y0,x1-x0); a2=math.atan2(y2-y1,x2-x1)
        da=a2-a1; ds=0.5*(math.hypot(x1-x0,y1-y0)+math.hypot(x2-x1,y2-y1))
        if da< -1e-9:  # convex (turning clockwise going right)
            R=ds/(-da)
            if R<LIMIT: bad.append((round(x1),round(R)))
    # merge
    print(os.path.basename(path), f'crests R<{LIMIT:g} (x, R):', bad[:12], '...' if len(bad)>12 else '')
