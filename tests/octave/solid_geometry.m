function X = solid_geometry(name, wobble, s)
  % The reference element of `name` mapped by a fixed affine map, each node moved by a small
  % deterministic amount `wobble`, all scaled by s (default 1).
  if nargin < 3
    s = 1;
  end
  R = solid_reference(name);
  A = [1.1 0.2 -0.1; 0.1 0.9 0.15; -0.05 0.1 1.3];
  m = (0:rows(R) - 1)';
  X = R * A.' + [0.3 -0.7 2.0] + wobble * sin(1.7 * m + 2.3 * (0:2) + 0.4);
  X = s * X;
end
