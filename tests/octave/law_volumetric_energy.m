function U = law_volumetric_energy(form, J)
  % Volumetric energy per unit K of the hyperelastic law: (J - 1)^2 in form 0, J - ln J in
  % form 1, J = sqrt(det C).
  if form == 0
    U = (J - 1)^2;
  else
    U = J - log(J);
  end
end
